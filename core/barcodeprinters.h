#pragma once
// Label printer routing: one default barcode printer and, per label kind, an optional printer
// of its own. An empty per-kind name follows the default. Loaded and saved with the
// per-computer options.
#include <string>

struct localBarcodePrinters_t {
  std::string defaultBarcodePrinterName;
  std::string itemLabelPrinterName;
  std::string soldLabelPrinterName;
  std::string remoteSoldLabelPrinterName;
  std::string electricalTestLabelPrinterName;
  std::string serviceLabelPrinterName;
  std::string contactLabelPrinterName;
  std::string operatorLabelPrinterName;
};

extern localBarcodePrinters_t localBarcodePrinters;

// Label kind numbers as callers pass them to getLabelPrinterName.
enum labelKind_t {
  LabelKindItem = 1,
  LabelKindSold = 2,
  LabelKindElectricalTest = 3,
  LabelKindService = 4,
  LabelKindContact = 5,
  LabelKindOperator = 6,
  LabelKindRemoteSold = 7,
};

std::string getDefaultBarcodePrinterName();
// Each returns its kind's printer, or the default when the kind has none.
std::string getItemLabelPrinterName();
std::string getSoldLabelPrinterName();
std::string getRemoteSoldLabelPrinterName();
std::string getElectricalTestLabelPrinterName();
std::string getServiceLabelPrinterName();
std::string getContactLabelPrinterName();
std::string getOperatorLabelPrinterName();

void setDefaultBarcodePrinterName(const std::string& name);
// Each stores the name, or an empty name (follow the default) when it equals the default.
void setItemLabelPrinterName(const std::string& name);
void setSoldLabelPrinterName(const std::string& name);
void setRemoteSoldLabelPrinterName(const std::string& name);
void setElectricalTestLabelPrinterName(const std::string& name);
void setServiceLabelPrinterName(const std::string& name);
void setContactLabelPrinterName(const std::string& name);
void setOperatorLabelPrinterName(const std::string& name);

// The printer for a label kind number (labelKind_t); empty for any other number.
std::string getLabelPrinterName(int labelKind);
