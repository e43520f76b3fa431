#pragma once

#include <QDialog>
#include <QString>

#include "output/pattern_layout.h"

class QComboBox;
class QLineEdit;

namespace tessaro {

// "Save Pattern as PDF…": where the PDF goes and on which paper it is printed. The paper and the
// orientation chosen last are offered again, also after a restart.
class PatternPdfDialog : public QDialog {
  Q_OBJECT

 public:
  PatternPdfDialog(const QString& suggestedPath, QWidget* parent = nullptr);

  // The file named, with ".pdf" added when it has no such ending.
  QString path() const;
  PaperSettings paper() const;

  // Takes the choices when a file is named; keeps the paper and orientation for the next time.
  void accept() override;

 private:
  void browse();

  QLineEdit* path_ = nullptr;
  QComboBox* paper_ = nullptr;
  QComboBox* orientation_ = nullptr;
};

}  // namespace tessaro
