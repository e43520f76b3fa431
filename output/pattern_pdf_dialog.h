#pragma once

#include <QDialog>
#include <QString>

#include "output/pattern_layout.h"

class QComboBox;
class QLineEdit;

namespace tessaro {

// "Save Pattern as PDF…": where the PDF goes, on which paper it is printed and what labels the
// areas. The paper, the orientation and the labels chosen last are offered again, also after a
// restart. A note (e.g. that the pattern is mostly specks and what would help) shows above the
// buttons when given.
class PatternPdfDialog : public QDialog {
  Q_OBJECT

 public:
  PatternPdfDialog(const QString& suggestedPath, QWidget* parent = nullptr,
                   const QString& note = QString());

  // The file named, with ".pdf" added when it has no such ending.
  QString path() const;
  PaperSettings paper() const;

  // Takes the choices when a file is named; keeps the paper, orientation and labels for the next
  // time.
  void accept() override;

 private:
  void browse();

  QLineEdit* path_ = nullptr;
  QComboBox* paper_ = nullptr;
  QComboBox* orientation_ = nullptr;
  QComboBox* labels_ = nullptr;
};

}  // namespace tessaro
