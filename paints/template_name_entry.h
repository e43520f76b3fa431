#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

#include "program/message_boxes.h"
#include "program/program_folder.h"

class QLineEdit;
class QPushButton;

namespace tessaro {

// The small window "Enter A New Template Name" that the Template Shop's "Add" opens without
// blocking it. OK creates an empty template of the typed name, unless the name is empty, not a
// plain file name or already listed, each refused with a message; in every case the window then
// closes, so after a refusal the user starts again with "Add". Cancel closes it and changes
// nothing.
class TemplateNameEntry : public QDialog {
  Q_OBJECT

 public:
  // listedNames gives the entries of the Template Shop's list when OK is clicked.
  TemplateNameEntry(const ProgramFolder& folder, MessageBoxes& messages,
                    std::function<QStringList()> listedNames, QWidget* parent = nullptr);

  QLineEdit* NewTemplateName = nullptr;
  QPushButton* NeverMind = nullptr;
  QPushButton* AcceptName = nullptr;

 signals:
  // A template of that name was created; the Template Shop refreshes its lists.
  void templateCreated(const QString& name);

 public slots:
  void AcceptName_Click();
  void NeverMind_Click();

 private:
  ProgramFolder folder_;
  MessageBoxes& messages_;
  std::function<QStringList()> listedNames_;
};

}  // namespace tessaro
