/*
 * Converts a QTextDocument to RTF and back, works out page geometry for a printer, and builds
 * saving, loading and printing of an editor on top. Writing produces the body first, because that
 * fills the font and colour tables which must stand before it in the file. Reading has two stages:
 * RtfReader turns the text into paragraphs of runs, and once that has succeeded fromRtf clears the
 * document and replays them through a cursor. Both directions share one table for code page 1252.
 * Printing lays out a clone, so the document being edited keeps its own layout.
 */
#include "platform/richtext.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/qtext.h"

PrinterMetrics printerMetrics(const QPrinter& printer) {
  const int dpi = printer.resolution();
  QPageLayout layout = printer.pageLayout();
  const QRect full = layout.fullRectPixels(dpi);
  // layout is a copy, so widening it to the minimum margins yields the printable area without
  // touching the printer's own margins.
  layout.setMargins(layout.minimumMargins());
  const QRect printable = layout.paintRectPixels(dpi);
  PrinterMetrics m;
  m.dpiX = dpi;
  m.dpiY = dpi;
  m.offsetX = printable.left();
  m.offsetY = printable.top();
  m.pageWidth = full.width();
  m.pageHeight = full.height();
  return m;
}

// Margins are whole inches from the sheet's edge, while the result counts from the corner of the
// printable area. At 600 dots per inch, an offset of 100 and a page width of 4960, margins of 1
// give l = 600 - 100 = 500 and r = 4960 - 600 - 100 = 4260, which is 3760 dots of text width. A
// margin of 0 gives a negative l, here -100.
QRect computePageRect(const PrinterMetrics& m, int left, int right, int top, int bottom) {
  const int l = left * m.dpiX - m.offsetX;
  const int t = top * m.dpiY - m.offsetY;
  const int r = m.pageWidth - right * m.dpiX - m.offsetX;
  const int b = m.pageHeight - bottom * m.dpiY - m.offsetY;
  // QRect's right and bottom are inclusive; these edges are exclusive.
  return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

namespace {

// Code page 1252's characters 0x80 to 0x9F (0 where the code page has none).
const char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Outside 0x80 to 0x9F the code page agrees with Unicode, so the byte is the character. 0x80
// becomes U+20AC; 0x81 has no character and becomes "?".
char16_t cp1252ToUnicode(unsigned char c) {
  if (c >= 0x80 && c < 0xA0) {
    const char16_t u = kCp1252High[c - 0x80];
    return u ? u : u'?';
  }
  return c;
}

// The code page 1252 byte of a character, or -1.
int unicodeToCp1252(char16_t u) {
  // Returning here for low values also keeps U+0000 from matching the table's empty entries.
  // U+2019 is found at index 18 and gives 0x92.
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] == u) return 0x80 + i;
  return -1;
}

void appendEscaped(std::string& out, const QString& text) {
  static const char* hex = "0123456789abcdef";
  for (const QChar ch : text) {
    const char16_t u = ch.unicode();
    if (u == '\\' || u == '{' || u == '}') {
      out += '\\';
      out += static_cast<char>(u);
    } else if (u == '\t') {
      // The space ends the control word and is not text; without it a following "le" would be read
      // as part of the word.
      out += "\\tab ";
    } else if (u == 0x2028 || u == '\n') {
      out += "\\line ";
    } else if (u == 0x2029 || u == '\r' || u == QChar::ObjectReplacementCharacter) {
      // paragraph ends are written per block; embedded objects are not kept
    } else if (u >= 0x20 && u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x20) {
      // other control characters have no text form
    } else if (const int b = unicodeToCp1252(u); b >= 0) {
      out += "\\'";
      out += hex[b >> 4];
      out += hex[b & 15];
    } else {
      // The fallback written as \'3f: some readers lose the text after a bare "?".
      out += "\\u" + std::to_string(static_cast<int16_t>(u)) + "\\'3f";
    }
  }
}

// The format holds just what was set on the text; whatever it leaves open comes from the
// document's default font.
QFont effectiveFont(const QTextCharFormat& format, const QTextDocument& document) {
  return format.font().resolve(document.defaultFont());
}

// RTF counts sizes in half points: 10.5 points give 21. A font sized in pixels reports no point
// size and is converted at 96 dots per inch, so 16 pixels are 12 points and give 24.
int halfPoints(const QFont& font) {
  double pt = font.pointSizeF();
  if (pt <= 0 && font.pixelSize() > 0) pt = font.pixelSize() * 72.0 / 96.0;
  if (pt <= 0) pt = 12;
  return static_cast<int>(std::lround(pt * 2));
}

// Numbers are given in order of first use and written into the body at once, so entries must not
// be reordered or removed afterwards. Fonts count from 0, colours from 1, since 0 stands for the
// automatic colour.
struct RtfTables {
  std::vector<QString> fonts;
  std::vector<QColor> colours;  // entry 0 of the file's table is "automatic" and not kept here

  int font(const QString& family) {
    for (size_t i = 0; i < fonts.size(); ++i)
      if (fonts[i] == family) return static_cast<int>(i);
    fonts.push_back(family);
    return static_cast<int>(fonts.size() - 1);
  }
  int colour(const QColor& c) {
    // rgb() leaves the alpha value out, so colours that differ in transparency alone share an
    // entry.
    for (size_t i = 0; i < colours.size(); ++i)
      if (colours[i].rgb() == c.rgb()) return static_cast<int>(i) + 1;
    colours.push_back(c);
    return static_cast<int>(colours.size());
  }
};

// \plain resets the formatting of the run before, so a property needs writing only where it is on.
// Bold 12 point text in the first font gives "\plain\f0\fs24\b "; the closing space keeps the text
// from running into the last word.
std::string charProps(const QTextCharFormat& format, const QTextDocument& document, RtfTables& tables) {
  const QFont f = effectiveFont(format, document);
  std::string s = "\\plain\\f" + std::to_string(tables.font(f.family())) + "\\fs" +
                  std::to_string(halfPoints(f));
  if (f.bold()) s += "\\b";
  if (f.italic()) s += "\\i";
  if (f.underline()) s += "\\ul";
  if (f.strikeOut()) s += "\\strike";
  if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
    s += "\\cf" + std::to_string(tables.colour(format.foreground().color()));
  s += ' ';
  return s;
}

const char* alignmentWord(Qt::Alignment alignment) {
  const Qt::Alignment h = alignment & Qt::AlignHorizontal_Mask;
  if (h & Qt::AlignHCenter) return "\\qc";
  if (h & Qt::AlignRight) return "\\qr";
  if (h & Qt::AlignJustify) return "\\qj";
  return "\\ql";
}

}  // namespace

namespace richText {

std::string toRtf(const QTextDocument& document) {
  RtfTables tables;
  // Registered before any text so that it gets number 0, the one \deff0 in the header names.
  tables.font(document.defaultFont().family());
  std::string body;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const bool last = !block.next().isValid();
    // A block's length counts its paragraph separator, so 1 means no text.
    const bool empty = block.length() <= 1;
    // Text after the last \par is a paragraph of its own; an empty one is written as nothing.
    if (last && empty && block != document.begin()) break;
    // \pard clears the alignment of the paragraph before. With a 12 point default font, a document
    // holding just "Hi" gives "\pard\ql\plain\f0\fs24 Hi" without a \par; an empty paragraph after
    // it adds the \par and nothing else, and the reader makes two paragraphs of that again.
    body += "\\pard";
    body += alignmentWord(block.blockFormat().alignment());
    if (empty) {
      // An empty paragraph still carries a font and size, which keep its height.
      body += charProps(block.charFormat(), document, tables);
    } else {
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid()) continue;
        body += charProps(fragment.charFormat(), document, tables);
        appendEscaped(body, fragment.text());
      }
    }
    if (!last) body += "\\par\n";
  }
  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
  for (size_t i = 0; i < tables.fonts.size(); ++i) {
    out += "{\\f" + std::to_string(i) + "\\fnil\\fcharset0 ";
    appendEscaped(out, tables.fonts[i]);
    out += ";}";
  }
  // The lone ";" is the empty entry 0, the automatic colour, which makes the first kept colour
  // number 1.
  out += "}\n{\\colortbl ;";
  for (const QColor& c : tables.colours)
    out += "\\red" + std::to_string(c.red()) + "\\green" + std::to_string(c.green()) + "\\blue" +
           std::to_string(c.blue()) + ";";
  out += "}\n\\viewkind4\n";
  out += body;
  out += "\n}\n";
  return out;
}

namespace {

// Says where text() sends a character: into the paragraph, nowhere, into a font name or colour
// entry, or into picture data.
enum class Destination { Text, Skip, FontTable, ColourTable, Picture };

// What a brace group saves at "{" and restores at "}". The font starts at -1, which normally
// matches no table entry, so text keeps the document's family until \deff, \f or \plain sets one.
struct ReaderState {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  int halfPoints = 24;
  int font = -1;
  int colour = 0;
  Qt::Alignment alignment = Qt::AlignLeft;
  int unicodeSkip = 1;
  Destination destination = Destination::Text;
};

// Holds either text or a picture; fromRtf tells them apart by whether picture is null.
struct Run {
  QString text;
  QTextCharFormat format;
  QImage picture;    // a picture run when not null, shown at pictureSize
  QSizeF pictureSize;
};

// The \pict group being read: its kind, its sizes and its data.
struct Picture {
  enum class Kind { Unknown, Png, Jpeg, Other };
  Kind kind = Kind::Unknown;
  long width = 0;  // \picw, \pich: the picture's own size
  long height = 0;
  long goalWidth = 0;  // \picwgoal, \pichgoal: the size shown, in twips
  long goalHeight = 0;
  long scaleX = 100;  // \picscalex, \picscaley: per cent of the goal
  long scaleY = 100;
  QByteArray data;
  int pendingNibble = -1;  // the first hex digit of a byte whose second is still to come
};

// endFormat is the formatting in force where the paragraph ends; it gives a paragraph without runs
// its font and height.
struct Paragraph {
  Qt::Alignment alignment = Qt::AlignLeft;
  std::vector<Run> runs;
  QTextCharFormat endFormat;
};

// Destinations whose contents are not document text.
const std::set<std::string>& skippedDestinations() {
  static const std::set<std::string> names = {
      "stylesheet", "info",       "header",       "headerl",      "headerr",
      "headerf",    "footer",     "footerl",      "footerr",      "footerf",      "footnote",
      "fldinst",    "object",     "themedata",    "colorschememapping", "latentstyles",
      "listtable",  "listoverridetable", "rsidtbl", "generator",  "xmlnstbl",     "mmathPr",
      "pgdsctbl",   "datastore",  "bkmkstart",    "bkmkend",      "shp",          "shpinst",
      "nonshppict", "filetbl",    "revtbl",       "userprops",    "docvar",       "ftnsep",
      "ftnsepc",    "ftncn",      "aftnsep",      "aftnsepc",     "aftncn",       "annotation",
      "atnid",      "atnauthor",  "comment",      "title",        "subject",      "author",
      "operator",   "keywords",   "doccomm",      "company",      "listtext",     "pntext",
      "pntxta",     "pntxtb",     "blipuid",      "wgrffmtfilter", "defchp",      "defpap"};
  return names;
}

// Reads the text once from front to back, with pos_ at the next unread character. The tables must
// come before the text that uses them, because formatOf looks fonts and colours up as characters
// arrive. A reader serves one parse: its tables and pending state are not reset.
class RtfReader {
 public:
  explicit RtfReader(const std::string& text) : s_(text) {}

  bool parse(std::vector<Paragraph>& out, std::string* error) {
    size_t start = 0;
    while (start < s_.size() && std::isspace(static_cast<unsigned char>(s_[start]))) ++start;
    if (s_.compare(start, 5, "{\\rtf") != 0) {
      if (error) *error = "not an RTF document";
      return false;
    }
    pos_ = start;
    std::vector<ReaderState> stack;
    ReaderState state;
    bool started = false;
    // Input that ends before its closing brace is accepted too; what was read up to there becomes
    // the document.
    while (pos_ < s_.size()) {
      const char c = s_[pos_];
      if (c == '{') {
        ++pos_;
        ignorable_ = false;
        // The outermost brace saves nothing, so an empty stack at a "}" means that the document's
        // own group closes; whatever follows it is ignored.
        if (started) stack.push_back(state);
        started = true;
        continue;
      }
      if (c == '}') {
        ++pos_;
        ignorable_ = false;
        if (stack.empty()) break;  // the document's own group ends
        // The \pict group itself ends (not a group inside it): the picture goes into the text.
        if (state.destination == Destination::Picture && stack.back().destination != Destination::Picture)
          endPicture(stack.back());
        // Formatting set inside a group ends with it: in "{\b x} y" the y is not bold.
        state = stack.back();
        stack.pop_back();
        continue;
      }
      if (c == '\\') {
        controlWord(state);
        continue;
      }
      ++pos_;
      // Line breaks in the file merely wrap it; paragraphs come from \par.
      if (c == '\r' || c == '\n') continue;
      if (std::exchange(ignorable_, false)) state.destination = Destination::Skip;
      text(state, cp1252ToUnicode(static_cast<unsigned char>(c)));
    }
    // Text after the last \par, even none, is the document's last paragraph.
    endParagraph(state);
    out = std::move(paragraphs_);
    return true;
  }

 private:
  void controlWord(ReaderState& state) {
    ++pos_;  // backslash
    if (pos_ >= s_.size()) return;
    const char c = s_[pos_];
    // "\*": the destination that follows is skipped unless this reader knows it.
    const bool ignorable = std::exchange(ignorable_, false);
    // A backslash before a non-letter is a symbol of that one character, with no number and no
    // delimiting space.
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      ++pos_;
      if (ignorable && c != '*') state.destination = Destination::Skip;
      switch (c) {
        case '\\':
        case '{':
        case '}':
          text(state, static_cast<char16_t>(c));
          break;
        case '\'': {
          // Near the end of the text substr and min stay within bounds. Digits that are not hex
          // give 0, which text() drops in the document's text.
          const std::string hex = s_.substr(pos_, 2);
          pos_ += std::min<size_t>(2, s_.size() - pos_);
          text(state, cp1252ToUnicode(static_cast<unsigned char>(std::strtol(hex.c_str(), nullptr, 16))));
          break;
        }
        case '*':
          ignorable_ = true;
          break;
        case '~':
          text(state, 0x00A0);
          break;
        case '_':
          text(state, u'-');
          break;
        // A backslash at the end of a line means the same as \par.
        case '\n':
        case '\r':
          if (state.destination == Destination::Text) endParagraph(state);
          break;
        default:
          break;  // \- and other symbols carry nothing we keep
      }
      return;
    }
    size_t wordStart = pos_;
    while (pos_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    const std::string word = s_.substr(wordStart, pos_ - wordStart);
    bool hasParam = false;
    long param = 0;
    size_t numStart = pos_;
    // "\fs24" gives the word fs with 24, "\li-360" the word li with -360.
    if (pos_ < s_.size() && (s_[pos_] == '-' || std::isdigit(static_cast<unsigned char>(s_[pos_])))) {
      ++pos_;
      while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
      const std::string num = s_.substr(numStart, pos_ - numStart);
      if (num != "-") {
        hasParam = true;
        param = std::strtol(num.c_str(), nullptr, 10);
      }
    }
    // One space belongs to the control word and is swallowed; a second one is text.
    if (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
    apply(state, word, hasParam, param, ignorable);
  }

  void apply(ReaderState& state, const std::string& word, bool hasParam, long param, bool ignorable) {
    // "\b" and "\b1" switch on, "\b0" switches off.
    const bool on = !hasParam || param != 0;
    // Handled before the test for skipped groups, because the raw bytes may contain braces and
    // backslashes that would upset the group count if they were read as RTF. The length is held to
    // what is left of the text.
    if (word == "bin") {
      const size_t length = std::min(s_.size() - pos_, static_cast<size_t>(std::max(0L, param)));
      if (state.destination == Destination::Picture)
        picture_.data.append(s_.data() + pos_, static_cast<qsizetype>(length));
      pos_ += length;
      return;
    }
    if (state.destination == Destination::Skip) return;
    // Tested ahead of the picture branch, so that a starred group inside \pict is skipped and its
    // hex digits do not end up in the picture's data.
    if (ignorable) {
      // The one starred destination read: the picture of a shape (\shppict), whose group is
      // otherwise text. Its \nonshppict twin, for readers without pictures, stays skipped.
      if (word != "shppict") state.destination = Destination::Skip;
      return;
    }
    // Inside a picture other words go to pictureWord alone, so they cannot end a paragraph or
    // change formatting.
    if (state.destination == Destination::Picture) {
      pictureWord(word, hasParam, param);
      return;
    }
    if (word == "pict") {
      state.destination = Destination::Picture;
      picture_ = Picture{};
    } else if (word == "fonttbl") {
      state.destination = Destination::FontTable;
    } else if (word == "colortbl") {
      state.destination = Destination::ColourTable;
      pendingColour_ = QColor(0, 0, 0);
      colourComponents_ = false;
    } else if (skippedDestinations().count(word)) {
      state.destination = Destination::Skip;
    } else if (state.destination == Destination::FontTable) {
      // Here \f names the entry being defined, not the font of the text, so this branch has to
      // come before the formatting words.
      if (word == "f" && hasParam) fontNumber_ = static_cast<int>(param);
    } else if (state.destination == Destination::ColourTable) {
      const int v = static_cast<int>(std::clamp(param, 0L, 255L));
      if (word == "red") pendingColour_.setRed(v), colourComponents_ = true;
      else if (word == "green") pendingColour_.setGreen(v), colourComponents_ = true;
      else if (word == "blue") pendingColour_.setBlue(v), colourComponents_ = true;
    } else if (word == "par" || word == "sect") {
      endParagraph(state);
    } else if (word == "pard") {
      // Resets the paragraph's alignment but not the character formatting, which is left to
      // \plain.
      state.alignment = Qt::AlignLeft;
    } else if (word == "plain") {
      state.bold = state.italic = state.underline = state.strike = false;
      state.halfPoints = 24;
      state.font = defaultFont_;
      state.colour = 0;
    } else if (word == "ql") {
      state.alignment = Qt::AlignLeft;
    } else if (word == "qc") {
      state.alignment = Qt::AlignHCenter;
    } else if (word == "qr") {
      state.alignment = Qt::AlignRight;
    } else if (word == "qj") {
      state.alignment = Qt::AlignJustify;
    } else if (word == "b") {
      state.bold = on;
    } else if (word == "i") {
      state.italic = on;
    } else if (word == "ul") {
      state.underline = on;
    } else if (word == "ulnone") {
      state.underline = false;
    } else if (word == "strike") {
      state.strike = on;
    } else if (word == "fs" && hasParam && param > 0) {
      state.halfPoints = static_cast<int>(param);
    } else if (word == "f" && hasParam) {
      state.font = static_cast<int>(param);
    } else if (word == "deff" && hasParam) {
      defaultFont_ = static_cast<int>(param);
      state.font = defaultFont_;
    } else if (word == "cf" && hasParam) {
      state.colour = static_cast<int>(param);
    } else if (word == "uc" && hasParam) {
      state.unicodeSkip = static_cast<int>(std::max(0L, param));
    } else if (word == "u" && hasParam) {
      // RTF numbers are signed 16 bit: -3 becomes 65533, U+FFFD.
      text(state, static_cast<char16_t>(param < 0 ? param + 65536 : param));
      skipChars_ = state.unicodeSkip;
      return;
    } else if (word == "line") {
      text(state, 0x2028);
    } else if (word == "tab" || word == "cell") {
      // With \row ending the paragraph, a table row becomes one line: cells a and b give "a", tab,
      // "b", tab.
      text(state, u'\t');
    } else if (word == "row") {
      endParagraph(state);
    } else if (word == "emdash") {
      text(state, 0x2014);
    } else if (word == "endash") {
      text(state, 0x2013);
    } else if (word == "bullet") {
      text(state, 0x2022);
    } else if (word == "lquote") {
      text(state, 0x2018);
    } else if (word == "rquote") {
      text(state, 0x2019);
    } else if (word == "ldblquote") {
      text(state, 0x201C);
    } else if (word == "rdblquote") {
      text(state, 0x201D);
    }
  }

  void text(ReaderState& state, char16_t ch) {
    if (skipChars_ > 0) {
      --skipChars_;
      return;
    }
    switch (state.destination) {
      case Destination::Skip:
        return;
      case Destination::FontTable:
        // A name gathers until its ";" and is then stored under the number the last \f gave.
        if (ch == u';') {
          fonts_[fontNumber_] = fontName_.trimmed();
          fontName_.clear();
        } else {
          fontName_ += QChar(ch);
        }
        return;
      case Destination::ColourTable:
        if (ch == u';') {
          // An entry without components, such as the usual first one, is stored as an invalid
          // colour meaning automatic; it must be stored, because \cf counts entries from 0.
          colours_.push_back(colourComponents_ ? pendingColour_ : QColor());
          pendingColour_ = QColor(0, 0, 0);
          colourComponents_ = false;
        }
        return;
      case Destination::Picture:
        pictureDigit(ch);
        return;
      case Destination::Text:
        break;
    }
    if (ch < 0x20 && ch != u'\t') return;  // e.g. a malformed \'hh gives no character
    const QTextCharFormat format = formatOf(state);
    // Neighbouring characters of equal format share a run, so a plain paragraph is one insertion
    // later. A picture's run is closed to text, which starts a new run after it.
    if (!current_.runs.empty() && current_.runs.back().picture.isNull() && current_.runs.back().format == format)
      current_.runs.back().text += QChar(ch);
    else
      current_.runs.push_back({QString(QChar(ch)), format, QImage(), QSizeF()});
  }

  QTextCharFormat formatOf(const ReaderState& state) const {
    QTextCharFormat f;
    // A number missing from the table sets no family, leaving the document's default font in
    // force.
    if (auto it = fonts_.find(state.font); it != fonts_.end() && !it->second.isEmpty())
      f.setFontFamilies(QStringList{it->second});
    f.setFontPointSize(state.halfPoints / 2.0);
    f.setFontWeight(state.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(state.italic);
    f.setFontUnderline(state.underline);
    f.setFontStrikeOut(state.strike);
    // Number 0, a number beyond the table and an automatic entry leave the foreground unset, so
    // such text follows the palette it is drawn with.
    if (state.colour > 0 && state.colour < static_cast<int>(colours_.size()) &&
        colours_[state.colour].isValid())
      f.setForeground(colours_[state.colour]);
    return f;
  }

  void pictureWord(const std::string& word, bool hasParam, long param) {
    using Kind = Picture::Kind;
    if (word == "pngblip") {
      picture_.kind = Kind::Png;
    } else if (word == "jpegblip") {
      picture_.kind = Kind::Jpeg;
    } else if (word == "emfblip" || word == "wmetafile" || word == "macpict" || word == "pmmetafile" ||
               word == "dibitmap" || word == "wbitmap") {
      picture_.kind = Kind::Other;  // kinds this reader does not show
    } else if (hasParam) {
      if (word == "picw") picture_.width = param;
      else if (word == "pich") picture_.height = param;
      else if (word == "picwgoal") picture_.goalWidth = param;
      else if (word == "pichgoal") picture_.goalHeight = param;
      else if (word == "picscalex") picture_.scaleX = param;
      else if (word == "picscaley") picture_.scaleY = param;
    }
  }

  // Two digits make a byte: "8" waits as the pending nibble, then "9" completes (8 << 4) | 9 =
  // 0x89. The pending digit is kept between calls, so a line break may split a pair.
  void pictureDigit(char16_t ch) {
    int nibble = -1;
    if (ch >= u'0' && ch <= u'9') nibble = ch - u'0';
    else if (ch >= u'a' && ch <= u'f') nibble = ch - u'a' + 10;
    else if (ch >= u'A' && ch <= u'F') nibble = ch - u'A' + 10;
    if (nibble < 0) return;  // blanks between the digits
    if (picture_.pendingNibble < 0) {
      picture_.pendingNibble = nibble;
    } else {
      picture_.data.append(static_cast<char>((picture_.pendingNibble << 4) | nibble));
      picture_.pendingNibble = -1;
    }
  }

  // A PNG or JPEG picture that decodes becomes a run of the paragraph, at its goal size (twips,
  // 15 to a pixel at 96 dots per inch) scaled by its per cents, else at its own size. Other
  // kinds, and data that does not decode, leave nothing.
  void endPicture(const ReaderState& outer) {
    // Taking the picture out leaves picture_ blank, so no data or odd digit carries over to the
    // next one.
    Picture p = std::exchange(picture_, Picture{});
    if (p.kind != Picture::Kind::Png && p.kind != Picture::Kind::Jpeg) return;
    QImage image = QImage::fromData(p.data, p.kind == Picture::Kind::Png ? "PNG" : "JPG");
    if (image.isNull()) return;
    const double scaleX = (p.scaleX > 0 ? p.scaleX : 100) / 100.0;
    const double scaleY = (p.scaleY > 0 ? p.scaleY : 100) / 100.0;
    // A goal width of 1440 twips gives 96 pixels, and 48 with a \picscalex of 50. A scale of 0 or
    // less counts as 100.
    const double width = p.goalWidth > 0 ? p.goalWidth / 15.0 : image.width();
    const double height = p.goalHeight > 0 ? p.goalHeight / 15.0 : image.height();
    Run run;
    // The format comes from the group around the picture, since the picture's own group is just
    // closing.
    run.format = formatOf(outer);
    run.picture = std::move(image);
    run.pictureSize = QSizeF(width * scaleX, height * scaleY);
    current_.runs.push_back(std::move(run));
  }

  // Alignment and end format are those in force at the paragraph's end, so a later \qc in the same
  // paragraph overrides an earlier \ql for the whole of it.
  void endParagraph(const ReaderState& state) {
    current_.alignment = state.alignment;
    current_.endFormat = formatOf(state);
    paragraphs_.push_back(std::move(current_));
    current_ = Paragraph{};
    skipChars_ = 0;
  }

  // A reference, not a copy: the text must outlive the reader.
  const std::string& s_;
  size_t pos_ = 0;
  int skipChars_ = 0;
  bool ignorable_ = false;  // "\*" was read: the next control word names a destination
  Picture picture_;
  int defaultFont_ = 0;
  std::map<int, QString> fonts_;
  int fontNumber_ = 0;
  QString fontName_;
  // Unlike RtfTables::colours this includes entry 0, so a \cf number is the index itself.
  std::vector<QColor> colours_;
  QColor pendingColour_;
  bool colourComponents_ = false;
  std::vector<Paragraph> paragraphs_;
  Paragraph current_;
};

}  // namespace

bool fromRtf(const std::string& rtf, QTextDocument& document, std::string* error) {
  std::vector<Paragraph> paragraphs;
  RtfReader reader(rtf);
  // Parsing comes before the clear, so text that is not RTF leaves the document as it was.
  if (!reader.parse(paragraphs, error)) return false;
  document.clear();
  QTextCursor cursor(&document);
  bool first = true;
  int pictures = 0;
  for (const Paragraph& p : paragraphs) {
    QTextBlockFormat blockFormat;
    blockFormat.setAlignment(p.alignment);
    // A cleared document still has one empty block. The first paragraph takes that one over;
    // inserting a block would put a blank line on top.
    if (first)
      cursor.setBlockFormat(blockFormat);
    else
      cursor.insertBlock(blockFormat, p.endFormat);
    // Needed for the first paragraph, whose block was reused and got no character format.
    cursor.setBlockCharFormat(p.endFormat);
    first = false;
    for (const Run& run : p.runs) {
      if (run.picture.isNull()) {
        cursor.insertText(run.text, run.format);
        continue;
      }
      const QUrl name(QStringLiteral("rtfpicture:%1").arg(++pictures));
      // The document finds an image by its name, so the resource and the format must carry the
      // same one; the running number keeps the pictures apart.
      document.addResource(QTextDocument::ImageResource, name, run.picture);
      QTextImageFormat image;
      // Merged first, so that the name and size set below are not overwritten by the run's format.
      image.merge(run.format);
      image.setName(name.toString());
      image.setWidth(run.pictureSize.width());
      image.setHeight(run.pictureSize.height());
      cursor.insertImage(image);
    }
  }
  return true;
}

}  // namespace richText

TRichTextEdit::TRichTextEdit(QWidget* parent) : QTextEdit(parent) { setAcceptRichText(true); }

bool TRichTextEdit::saveToFile(const std::string& path) const {
  const std::string rtf = richText::toRtf(*document());
  QFile file(toQ(path));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const qint64 n = file.write(rtf.data(), static_cast<qint64>(rtf.size()));
  file.close();
  // The error is read after close(), since buffered bytes may fail to reach the disk only when
  // they are flushed there.
  return n == static_cast<qint64>(rtf.size()) && file.error() == QFileDevice::NoError;
}

bool TRichTextEdit::loadFromFile(const std::string& path, std::string* error) {
  QFile file(toQ(path));
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = fromQ(file.errorString());
    return false;
  }
  const QByteArray bytes = file.readAll();
  return richText::fromRtf(bytes.toStdString(), *document(), error);
}

bool TRichTextEdit::print(QPrinter& printer) const {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  std::unique_ptr<QTextDocument> doc(document()->clone());
  // Lay the copy out at the printer's resolution so point sizes come out true on paper.
  doc->documentLayout()->setPaintDevice(&printer);
  doc->setDocumentMargin(0);
  // Starts at 0,0 because the painter's origin is the corner of the paint area, not of the sheet,
  // when full-page mode is off.
  const QRect printable(QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
  // A margin narrower than the printer's unprintable edge would cut text off: keep to the
  // printable area.
  QRect area = pageRect_.isEmpty() ? printable : pageRect_.intersected(printable);
  // Reached when the set rectangle and the printable area do not overlap; an area of no size would
  // leave nothing to lay out on.
  if (area.isEmpty()) area = printable;
  // The page takes the area's size, so the layout breaks pages at the height the loop below steps
  // by.
  doc->setPageSize(QSizeF(area.width(), area.height()));
  const int pages = std::max(1, doc->pageCount());
  for (int page = 0; page < pages; ++page) {
    if (page > 0) printer.newPage();
    painter.save();
    // The document is one tall strip of pages. With a height of 1000 and a top of 50, page index 2
    // covers 2000 to 3000; shifting by 50 - 2000 = -1950 puts its first line at 50. The clip hides
    // the neighbouring pages, and save and restore keep the shifts from adding up.
    const QRectF clip(0, static_cast<qreal>(page) * area.height(), area.width(), area.height());
    painter.translate(area.left(), area.top() - clip.top());
    painter.setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    // Paper is white whatever the screen's theme: text without a colour of its own prints black.
    context.palette.setColor(QPalette::Text, Qt::black);
    doc->documentLayout()->draw(&painter, context);
    painter.restore();
  }
  return painter.end();
}
