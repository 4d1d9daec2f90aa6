// The printer dialog (pdfdialog.h).
#include "platform/qt/pdfdialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/core/codepage.h"
#include "platform/ui/report.h"

namespace rt::qt {

// Builds the dialog but does not show it; the caller owns it and decides when to exec it.
QDialog* makePrintDestinationDialog(QWidget* parent, const QString& title) {
  // The settings are read once, here, so the dialog shows them as they were when it was built.
  const PrintSettings now = printSettings();
  auto* dlg = new QDialog(parent);
  dlg->setWindowTitle(title);
  auto* layout = new QVBoxLayout(dlg);

  auto* where = new QGroupBox(QObject::tr("Print to"), dlg);
  auto* whereLayout = new QVBoxLayout(where);
  auto* pdf = new QRadioButton(QObject::tr("A &PDF file"), where);
  pdf->setObjectName("pdf");
  auto* text = new QRadioButton(QObject::tr("A plain &text file"), where);
  text->setObjectName("text");
  auto* printer = new QRadioButton(QObject::tr("The p&rinter:"), where);
  printer->setObjectName("printer");
  auto* printers = new QComboBox(where);
  printers->setObjectName("printers");
  const QStringList names = QPrinterInfo::availablePrinterNames();
  printers->addItems(names);
  const QString defaultName = QPrinterInfo::defaultPrinterName();
  // A saved printer name wins over the system default. On this non-editable combo, a name that
  // matches no listed printer leaves the first printer selected.
  if (!now.printer.empty())
    printers->setCurrentText(QString::fromStdString(toUtf8(now.printer)));
  else if (!defaultName.isEmpty())
    printers->setCurrentText(defaultName);
  auto* printerRow = new QHBoxLayout;
  printerRow->addWidget(printer);
  printerRow->addWidget(printers, 1);
  whereLayout->addWidget(pdf);
  whereLayout->addWidget(text);
  whereLayout->addLayout(printerRow);
  if (names.isEmpty()) {
    printer->setEnabled(false);
    printers->setEnabled(false);
    printers->setPlaceholderText(QObject::tr("(no printer installed)"));
  }
  // Each button's id is a PrintSettings::Format value, so checkedId() can be cast straight back to
  // the format on OK.
  auto* group = new QButtonGroup(dlg);
  group->addButton(pdf, PrintSettings::Pdf);
  group->addButton(text, PrintSettings::Text);
  group->addButton(printer, PrintSettings::Printer);
  // A saved printer choice falls back to PDF when no printer is installed. Any format other than
  // Text or Printer also lands on PDF.
  QAbstractButton* current = now.format == PrintSettings::Printer && !names.isEmpty() ? printer
                             : now.format == PrintSettings::Text ? static_cast<QAbstractButton*>(text)
                                                                 : pdf;
  current->setChecked(true);
  // The toggled connection below only tracks later changes, so the combo's first state is set by
  // hand after the radio button is checked.
  printers->setEnabled(!names.isEmpty() && printer->isChecked());
  QObject::connect(printer, &QRadioButton::toggled, printers, &QWidget::setEnabled);
  layout->addWidget(where);

  auto* form = new QFormLayout;
  auto* paper = new QComboBox(dlg);
  paper->setObjectName("paper");
  paper->addItem(QObject::tr("As each report asks (else Letter)"), QString());
  for (const char* p : {"Letter", "A4", "Legal", "A5"}) paper->addItem(QString::fromLatin1(p), QString::fromLatin1(p));
  // MatchFixedString compares without case, so a saved "a4" still selects "A4". A paper not listed
  // shows the first entry, whose data is empty.
  const int at = paper->findData(QString::fromStdString(now.paper), Qt::UserRole, Qt::MatchFixedString);
  paper->setCurrentIndex(at >= 0 ? at : 0);
  auto* paperLabel = new QLabel(QObject::tr("P&aper:"), dlg);
  paperLabel->setBuddy(paper);
  form->addRow(paperLabel, paper);
  layout->addLayout(form);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dlg);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
  layout->addWidget(buttons);

  // Only OK writes the settings; Cancel leaves the process's settings untouched.
  QObject::connect(dlg, &QDialog::accepted, dlg, [group, printers, paper] {
    PrintSettings chosen;
    chosen.format = static_cast<PrintSettings::Format>(group->checkedId());
    // The printer name is kept only for the Printer destination; for a file it stays empty.
    if (chosen.format == PrintSettings::Printer) chosen.printer = fromUtf8(printers->currentText().toStdString());
    chosen.paper = paper->currentData().toString().toStdString();
    setPrintSettings(chosen);
  });
  return dlg;
}

}  // namespace rt::qt
