#include "core/barcodeprinters.h"

localBarcodePrinters_t localBarcodePrinters;

namespace {
std::string orDefault(const std::string& name) {
  return name.empty() ? localBarcodePrinters.defaultBarcodePrinterName : name;
}
void setFollowing(std::string& field, const std::string& name) {
  field = name == localBarcodePrinters.defaultBarcodePrinterName ? std::string() : name;
}
}  // namespace

std::string getDefaultBarcodePrinterName() { return localBarcodePrinters.defaultBarcodePrinterName; }
std::string getItemLabelPrinterName() { return orDefault(localBarcodePrinters.itemLabelPrinterName); }
std::string getSoldLabelPrinterName() { return orDefault(localBarcodePrinters.soldLabelPrinterName); }
std::string getRemoteSoldLabelPrinterName() {
  return orDefault(localBarcodePrinters.remoteSoldLabelPrinterName);
}
std::string getElectricalTestLabelPrinterName() {
  return orDefault(localBarcodePrinters.electricalTestLabelPrinterName);
}
std::string getServiceLabelPrinterName() { return orDefault(localBarcodePrinters.serviceLabelPrinterName); }
std::string getContactLabelPrinterName() { return orDefault(localBarcodePrinters.contactLabelPrinterName); }
std::string getOperatorLabelPrinterName() {
  return orDefault(localBarcodePrinters.operatorLabelPrinterName);
}

void setDefaultBarcodePrinterName(const std::string& name) {
  localBarcodePrinters.defaultBarcodePrinterName = name;
}
void setItemLabelPrinterName(const std::string& name) {
  setFollowing(localBarcodePrinters.itemLabelPrinterName, name);
}
void setSoldLabelPrinterName(const std::string& name) {
  setFollowing(localBarcodePrinters.soldLabelPrinterName, name);
}
void setRemoteSoldLabelPrinterName(const std::string& name) {
  setFollowing(localBarcodePrinters.remoteSoldLabelPrinterName, name);
}
void setElectricalTestLabelPrinterName(const std::string& name) {
  setFollowing(localBarcodePrinters.electricalTestLabelPrinterName, name);
}
void setServiceLabelPrinterName(const std::string& name) {
  setFollowing(localBarcodePrinters.serviceLabelPrinterName, name);
}
void setContactLabelPrinterName(const std::string& name) {
  setFollowing(localBarcodePrinters.contactLabelPrinterName, name);
}
void setOperatorLabelPrinterName(const std::string& name) {
  setFollowing(localBarcodePrinters.operatorLabelPrinterName, name);
}

std::string getLabelPrinterName(int labelKind) {
  switch (labelKind) {
    case LabelKindItem: return getItemLabelPrinterName();
    case LabelKindSold: return getSoldLabelPrinterName();
    case LabelKindElectricalTest: return getElectricalTestLabelPrinterName();
    case LabelKindService: return getServiceLabelPrinterName();
    case LabelKindContact: return getContactLabelPrinterName();
    case LabelKindOperator: return getOperatorLabelPrinterName();
    case LabelKindRemoteSold: return getRemoteSoldLabelPrinterName();
    default: return {};
  }
}
