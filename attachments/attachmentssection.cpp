#include "attachments/attachmentssection.h"

#include <memory>

#include "attachments/attachmentsdata.h"
#include "attachments/localcache.h"
#include "attachments/twainclass.h"

namespace {

class AttachmentsSection : public Section {
 public:
  void firstShow() override {
    createLocalCacheFolders();
    clearLocalCache();
    openScanner();
  }
  void windowClosing() override { closeScanner(); }
  void afterDisconnect() override { clearLocalCache(); }
};

}  // namespace

SectionRegistration registerAttachmentsSection() {
  return SectionRegistration([] { return std::make_unique<AttachmentsSection>(); });
}

ItemDocumentsHook attachmentsItemDocumentsHook() {
  ItemDocumentsHook hook;
  // The files are removed by the data layer once the item's transaction has committed, so
  // nothing is handed to the hook's second half.
  hook.deleteRows = [](int attachmentId, std::vector<std::string>&, std::string& reason) {
    if (deleteAttachment(attachmentId)) return true;
    reason = getAttachmentsError();
    return false;
  };
  return hook;
}
