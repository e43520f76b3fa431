#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace tessaro {

class MessageBoxes;

// The modal window "Import Picture": the user browses drives and folders and picks a photo from
// the file list, which shows BMP, PNG and JPEG files. OK accepts the picked file, or the one
// picked in an earlier import when none was clicked this time; without either it asks the user
// to select a file and stays open.
class FileImport : public QDialog {
  Q_OBJECT

 public:
  // folder: where browsing starts; earlierPick: the photo picked before, if any.
  FileImport(const QString& folder, const QString& earlierPick, MessageBoxes& messages,
             QWidget* parent = nullptr);

  // The full path of the photo to import.
  const QString& pickedPath() const { return picked_; }
  // The folder the lists show.
  const QString& folder() const { return folder_; }

  QComboBox* ImportDrive = nullptr;
  QListWidget* ImportDir = nullptr;
  QListWidget* ImportFile = nullptr;
  QPushButton* OKButton = nullptr;
  QPushButton* CancelButton = nullptr;

 public slots:
  void OKButton_Click();
  void CancelButton_Click();
  // Shows the folder in the folder and file lists.
  void showFolder(const QString& folder);

 private:
  void ImportDrive_Change(int index);
  void ImportDir_Change(QListWidgetItem* item);
  void ImportFile_Click(QListWidgetItem* item);

  MessageBoxes& messages_;
  QLabel* folderLabel_ = nullptr;
  QLabel* missingFolder_ = nullptr;  // shown while the folder does not exist
  QString folder_;
  QString picked_;
};

}  // namespace tessaro
