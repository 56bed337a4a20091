// Scanning from SANE's own test device. SANE reads its configuration once per process, so each
// configuration runs in a worker process of its own (ScanWorker.Acquire, named after its case),
// which writes its private configuration folder, points SANE_CONFIG_DIR at it and then loads the
// scanner. The worker checks what it scanned; the test checks that it ran to its end in time,
// so that a scan or an unload that hangs fails its test instead of stopping the run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QRgba64>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "attachments/twainclass.h"
#include "support/modaldriver.h"
#include "support/waits.h"
#include "support/workers.h"

namespace {

using testsupport::ModalDriver;

// The red, green and blue samples of a pixel (a grey pixel's three alike), 8 or 16 bits as the
// image holds them.
std::array<int, 3> sample(const QImage& image, int x, int y) {
  const uchar* line = image.constScanLine(y);
  switch (image.format()) {
    case QImage::Format_Grayscale8:
      return {line[x], line[x], line[x]};
    case QImage::Format_Grayscale16: {
      const int v = reinterpret_cast<const quint16*>(line)[x];
      return {v, v, v};
    }
    case QImage::Format_RGB888:
      return {line[3 * x], line[3 * x + 1], line[3 * x + 2]};
    case QImage::Format_RGBX64: {
      const QRgba64 p = reinterpret_cast<const QRgba64*>(line)[x];
      return {p.red(), p.green(), p.blue()};
    }
    default:
      ADD_FAILURE() << "unexpected image format " << image.format();
      return {-1, -1, -1};
  }
}

std::string text(const std::array<int, 3>& s) {
  return std::to_string(s[0]) + "," + std::to_string(s[1]) + "," + std::to_string(s[2]);
}

void expectEveryPixel(const QImage& image, const std::array<int, 3>& expected) {
  int wrong = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (sample(image, x, y) != expected && ++wrong == 1)
        ADD_FAILURE() << "pixel " << x << "," << y << " is " << text(sample(image, x, y)) << ", not " << text(expected);
  EXPECT_EQ(wrong, 0);
}

// The next "Scanning" window: its line names the device, and it closes by itself once the page
// is read.
void expectScan(ModalDriver& dialogs, const std::string& device = "test:0") {
  dialogs.expect("Form_ScanProgress", [device](QDialog& d) {
    auto* label = testsupport::control<QLabel>(d, "Label_ScanStatus");
    EXPECT_EQ(label->text().toStdString(), "Scanning from Noname frontend-tester (" + device + ")...");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !d.isVisible(); }, testsupport::kOutsideWaitMs))
        << "the scan did not end within " << testsupport::kOutsideWaitText;
  });
}

QImage scan(TwainClass& scanner) {
  QImage image;
  EXPECT_TRUE(scanner.acquireImage(image)) << scanner.getLastError();
  EXPECT_FALSE(image.isNull());
  return image;
}

void expectNoImage(TwainClass& scanner, const std::string& error) {
  QImage image;
  EXPECT_FALSE(scanner.acquireImage(image));
  EXPECT_TRUE(image.isNull());
  EXPECT_EQ(scanner.getLastError(), error);
}

// The default picture, a page of 157 by 196 pixels at 50 dpi (sane_get_parameters reports it
// for these settings), in the format the samples ask for.
void expectPage(const QImage& image, QImage::Format format) {
  EXPECT_EQ(image.width(), 157);
  EXPECT_EQ(image.height(), 196);
  EXPECT_EQ(image.format(), format);
}

// "Color pattern" at 8 bits, as sane-backends 1.2.1 draws it: a grey frame and bars of rising and
// falling red, green and blue.
void expectColourPattern8(const QImage& image) {
  expectPage(image, QImage::Format_RGB888);
  const struct {
    int x, y;
    std::array<int, 3> rgb;
  } points[] = {{0, 0, {85, 85, 85}},  {12, 14, {0, 2, 0}},    {12, 28, {0, 0, 253}},
                {12, 98, {253, 0, 0}}, {12, 168, {0, 253, 0}}, {60, 70, {85, 85, 85}}};
  for (const auto& p : points) EXPECT_EQ(sample(image, p.x, p.y), p.rgb) << p.x << "," << p.y;
}

struct ScanCase {
  const char* name;
  int devices;           // 0: a dll.conf without the test backend
  const char* settings;  // test.conf lines after the page's size
  std::function<void(TwainClass&, ModalDriver&)> run;
};

const std::vector<ScanCase>& scanCases() {
  static const std::vector<ScanCase> cases = {
      {"OneDevice", 1, "mode Gray\ndepth 8\ntest-picture \"Solid black\"\n",
       [](TwainClass& scanner, ModalDriver& dialogs) {
         for (int i = 0; i < 2; ++i) {
           expectScan(dialogs);
           const QImage image = scan(scanner);
           expectPage(image, QImage::Format_Grayscale8);
           expectEveryPixel(image, {0, 0, 0});
         }
         EXPECT_EQ(dialogs.shown(), (std::vector<std::string>{"Form_ScanProgress", "Form_ScanProgress"}))
             << "one device is opened without a choice";
       }},
      {"TwoDevicesCancelled", 2, "",
       [](TwainClass& scanner, ModalDriver& dialogs) {
         dialogs.expect("Form_SelectScanSource", [](QDialog& d) {
           auto* list = testsupport::control<QListWidget>(d, "ListBox_Sources");
           ASSERT_EQ(list->count(), 2);
           EXPECT_EQ(list->item(0)->text().toStdString(), "Noname frontend-tester (test:0)");
           EXPECT_EQ(list->item(1)->text().toStdString(), "Noname frontend-tester (test:1)");
           EXPECT_EQ(list->currentRow(), 0);
           testsupport::click(d, "Button_Cancel");
         });
         expectNoImage(scanner, "Error selecting Twain source.");
         // From now on the first device, without asking.
         for (int i = 0; i < 2; ++i) {
           expectScan(dialogs, "test:0");
           expectPage(scan(scanner), QImage::Format_Grayscale8);
         }
         EXPECT_EQ(dialogs.shown(), (std::vector<std::string>{"Form_SelectScanSource", "Form_ScanProgress",
                                                              "Form_ScanProgress"}));
       }},
      {"TwoDevicesSecondChosen", 2, "",
       [](TwainClass& scanner, ModalDriver& dialogs) {
         dialogs.expect("Form_SelectScanSource", [](QDialog& d) {
           testsupport::control<QListWidget>(d, "ListBox_Sources")->setCurrentRow(1);
           testsupport::click(d, "Button_OK");
         });
         for (int i = 0; i < 2; ++i) {
           expectScan(dialogs, "test:1");
           expectPage(scan(scanner), QImage::Format_Grayscale8);
         }
         EXPECT_EQ(dialogs.shown().size(), 3u) << "the choice is offered once per run";
       }},
      {"Grey1Black", 1, "mode Gray\ndepth 1\ntest-picture \"Solid black\"\n",
       [](TwainClass& scanner, ModalDriver& dialogs) {
         expectScan(dialogs);
         const QImage image = scan(scanner);
         expectPage(image, QImage::Format_Grayscale8);
         expectEveryPixel(image, {0, 0, 0});  // every bit set: black
       }},
      {"Grey1White", 1, "mode Gray\ndepth 1\ntest-picture \"Solid white\"\n",
       [](TwainClass& scanner, ModalDriver& dialogs) {
         expectScan(dialogs);
         const QImage image = scan(scanner);
         expectPage(image, QImage::Format_Grayscale8);
         expectEveryPixel(image, {255, 255, 255});
       }},
      {"Grey8White", 1, "mode Gray\ndepth 8\ntest-picture \"Solid white\"\n",
       [](TwainClass& scanner, ModalDriver& dialogs) {
         expectScan(dialogs);
         const QImage image = scan(scanner);
         expectPage(image, QImage::Format_Grayscale8);
         expectEveryPixel(image, {255, 255, 255});
       }},
      {"Grey16Black", 1, "mode Gray\ndepth 16\ntest-picture \"Solid black\"\n",
       [](TwainClass& scanner, ModalDriver& dialogs) {
         expectScan(dialogs);
         const QImage image = scan(scanner);
         expectPage(image, QImage::Format_Grayscale16);
         expectEveryPixel(image, {0, 0, 0});
       }},
      {"Grey16White", 1, "mode Gray\ndepth 16\ntest-picture \"Solid white\"\n",
       [](TwainClass& scanner, ModalDriver& dialogs) {
         expectScan(dialogs);
         const QImage image = scan(scanner);
         expectPage(image, QImage::Format_Grayscale16);
         expectEveryPixel(image, {65535, 65535, 65535});
       }},
      {"Colour8Pattern", 1, "mode Color\ndepth 8\ntest-picture \"Color pattern\"\n",
       [](TwainClass& scanner, ModalDriver& dialogs) {
         expectScan(dialogs);
         expectColourPattern8(scan(scanner));
       }},
      {"Colour16Pattern", 1, "mode Color\ndepth 16\ntest-picture \"Color pattern\"\n",
       [](TwainClass& scanner, ModalDriver& dialogs) {
         expectScan(dialogs);
         const QImage image = scan(scanner);
         expectPage(image, QImage::Format_RGBX64);
         // At 16 bits sane-backends 1.2.1 draws a grey frame four pixels wide around a red of
         // (x - 4) * 256 + (y - 4): a sample read in the wrong byte order shows.
         EXPECT_EQ(sample(image, 0, 0), (std::array<int, 3>{0x5555, 0x5555, 0x5555}));
         int wrong = 0;
         for (int y = 4; y < image.height() - 4; ++y)
           for (int x = 4; x < image.width() - 4; ++x)
             if (sample(image, x, y) != std::array<int, 3>{(x - 4) * 256 + (y - 4), 0, 0} && ++wrong == 1)
               ADD_FAILURE() << "pixel " << x << "," << y << " is " << text(sample(image, x, y));
         EXPECT_EQ(wrong, 0);
       }},
      {"ThreePass8Pattern", 1, "mode Color\ndepth 8\nthree-pass true\ntest-picture \"Color pattern\"\n",
       [](TwainClass& scanner, ModalDriver& dialogs) {
         expectScan(dialogs);
         expectColourPattern8(scan(scanner));  // the red, green and blue frames make one picture
       }},
      {"ThreePass16White", 1, "mode Color\ndepth 16\nthree-pass true\ntest-picture \"Solid white\"\n",
       [](TwainClass& scanner, ModalDriver& dialogs) {
         expectScan(dialogs);
         const QImage image = scan(scanner);
         expectPage(image, QImage::Format_RGBX64);
         expectEveryPixel(image, {65535, 65535, 65535});
       }},
      {"HandScanner", 1, "mode Gray\ndepth 8\nhand-scanner true\ntest-picture \"Solid black\"\n",
       [](TwainClass& scanner, ModalDriver& dialogs) {
         // The device reports no line count; it is 11 cm wide (216 pixels at 50 dpi) and delivers
         // 334 lines (sane-backends 1.2.1), all of which the image holds.
         expectScan(dialogs);
         const QImage image = scan(scanner);
         EXPECT_EQ(image.width(), 216);
         EXPECT_EQ(image.height(), 334);
         expectEveryPixel(image, {0, 0, 0});
       }},
      {"ReadFails", 1, "read-status-code \"SANE_STATUS_IO_ERROR\"\n",
       [](TwainClass& scanner, ModalDriver& dialogs) {
         expectScan(dialogs);
         expectNoImage(scanner, "Error getting image from Twain device.");
       }},
      {"SlowReadCancelled", 1, "resolution 200.0\nread-delay true\nread-delay-duration 5000000\n",
       [](TwainClass& scanner, ModalDriver& dialogs) {
         // About half a megabyte, each 64 KB of it five seconds late (40 seconds in all): Cancel
         // stops it, and no image comes.
         dialogs.expect("Form_ScanProgress", [](QDialog& d) {
           auto* bar = testsupport::control<QProgressBar>(d, "ProgressBar_Scan");
           EXPECT_TRUE(QTest::qWaitFor([&] { return bar->maximum() == 1000; }, testsupport::kOutsideWaitMs))
               << "the reading did not begin within " << testsupport::kOutsideWaitText;
           testsupport::click(d, "Button_Cancel");
           EXPECT_TRUE(QTest::qWaitFor([&] { return !d.isVisible(); }, testsupport::kOutsideWaitMs))
               << "the scan did not end within " << testsupport::kOutsideWaitText;
         });
         expectNoImage(scanner, "Error getting image from Twain device.");
       }},
      {"Colour1Unsupported", 1, "mode Color\ndepth 1\n",
       [](TwainClass& scanner, ModalDriver& dialogs) {
         // One bit per colour sample has no agreed meaning: no image is made of it.
         expectScan(dialogs);
         expectNoImage(scanner, "Twain transfer failed.");
       }},
      {"NoDevice", 0, "",
       [](TwainClass& scanner, ModalDriver& dialogs) {
         expectNoImage(scanner, "Error opening default Twain source.");
         expectNoImage(scanner, "Error opening default Twain source.");
         EXPECT_TRUE(dialogs.shown().empty());
       }},
  };
  return cases;
}

TEST(ScanWorker, Acquire) {
  if (!testsupport::isWorker()) GTEST_SKIP() << "run by the Scanning tests";
  const ScanCase* c = nullptr;
  for (const ScanCase& candidate : scanCases())
    if (candidate.name == testsupport::workerName()) c = &candidate;
  ASSERT_NE(c, nullptr) << "no case " << testsupport::workerName();

  // The folder SANE reads instead of the system's (no ":" after it, so nothing else is read).
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QFile dll(folder.filePath("dll.conf"));
  ASSERT_TRUE(dll.open(QIODevice::WriteOnly));
  dll.write(c->devices > 0 ? "test\n" : "# no backend\n");
  dll.close();
  QFile conf(folder.filePath("test.conf"));
  ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
  conf.write(("number_of_devices " + std::to_string(std::max(c->devices, 1)) +
              "\nresolution 50.0\nbr_x 80.0\nbr_y 100.0\n" + c->settings)
                 .c_str());
  conf.close();
  qputenv("SANE_CONFIG_DIR", folder.path().toUtf8());

  ModalDriver dialogs;
  TwainClass scanner;
  ASSERT_TRUE(scanner.loadSourceManager()) << scanner.getLastError();
  ASSERT_TRUE(scanner.isLoaded());
  testsupport::workerReadyWaitForGo();
  c->run(scanner, dialogs);
  scanner.unloadSourceManager();
  EXPECT_FALSE(scanner.isLoaded());
  std::printf("done %s\n", c->name);
  std::fflush(stdout);
}

// Runs the cases, each in its own worker, all at once; each must pass and reach its end.
void runScanCases(const std::vector<std::string>& names) {
  const std::vector<testsupport::WorkerRun> runs = testsupport::runWorkers("ScanWorker.Acquire", names);
  for (const testsupport::WorkerRun& run : runs) {
    EXPECT_EQ(run.exitCode, 0) << run.name << " failed or did not end in time:\n" << run.output.toStdString();
    EXPECT_EQ(testsupport::workerLines(run, "done").size(), 1u)
        << run.name << " did not reach its end:\n" << run.output.toStdString();
  }
}

TEST(Scanning, OneDeviceScansWithoutAChoice) { runScanCases({"OneDevice"}); }

TEST(Scanning, SeveralDevicesAreChosenAmongOncePerRun) {
  runScanCases({"TwoDevicesCancelled", "TwoDevicesSecondChosen"});
}

TEST(Scanning, TestPicturesGiveTheirPixels) {
  runScanCases({"Grey1Black", "Grey1White", "Grey8White", "Grey16Black", "Grey16White", "Colour8Pattern",
                "Colour16Pattern", "ThreePass8Pattern", "ThreePass16White"});
}

TEST(Scanning, AHandScannerGivesTheLinesItRead) { runScanCases({"HandScanner"}); }

TEST(Scanning, AFailedOrCancelledReadGivesNoImage) {
  runScanCases({"ReadFails", "SlowReadCancelled", "Colour1Unsupported"});
}

TEST(Scanning, NoDeviceGivesTheDefaultSourceError) { runScanCases({"NoDevice"}); }

TEST(Scanning, WithoutTheLibraryScanningIsNotOffered) {
  const std::string saved = TwainClass::libraryName();
  TwainClass::setLibraryName("libquenlow-no-such-scanner-library.so.1");
  {
    TwainClass scanner;
    EXPECT_FALSE(scanner.loadSourceManager());
    EXPECT_FALSE(scanner.isLoaded());
    EXPECT_EQ(scanner.getLastError(),
              "Unable to load link to libquenlow-no-such-scanner-library.so.1 (make sure the SANE scanner library, "
              "package libsane1, is installed on this computer).");
    expectNoImage(scanner, "Twain is not initialised");
  }
  // A library without the SANE functions.
  TwainClass::setLibraryName("libc.so.6");
  {
    TwainClass scanner;
    EXPECT_FALSE(scanner.loadSourceManager());
    EXPECT_EQ(scanner.getLastError(), "Unable to get address of SANE function sane_init in libc.so.6.");
    expectNoImage(scanner, "Twain is not initialised");
  }
  TwainClass::setLibraryName(saved);
}

}  // namespace
