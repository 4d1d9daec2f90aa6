// The printer dialog on the screen: where this program's print jobs go (a
// PDF file, a text file or one of the system's printers) and on which paper.
// OK makes the choice the process's print settings (rt::setPrintSettings),
// which every report printed afterwards follows.
#pragma once

#include <QString>

class QDialog;
class QWidget;

namespace rt::qt {

// A dialog (not yet shown) filled from the settings in force. Its controls
// carry object names for tests: "pdf", "text", "printer" (radio buttons),
// "printers" and "paper" (combo boxes).
QDialog* makePrintDestinationDialog(QWidget* parent, const QString& title);

}  // namespace rt::qt
