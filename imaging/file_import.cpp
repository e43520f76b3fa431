/*
 * Modal dialog that picks one picture file by drive, folder and file list. The constructor, a
 * drive choice and a folder choice all go through showFolder, which sets folder_ and refills both
 * lists from it. Clicking a file stores its full path in picked_, and OK closes the dialog with
 * acceptance only when that path is not empty. The pick is separate from the folder on show:
 * moving to another folder does not clear it.
 */
#include "imaging/file_import.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

#include "program/message_boxes.h"

namespace tessaro {

namespace {

const QString kParentFolder = QStringLiteral("..");

}  // namespace

// Starting picked_ from the earlier pick lets OK accept at once, without a new click.
FileImport::FileImport(const QString& folder, const QString& earlierPick, MessageBoxes& messages,
                       QWidget* parent)
    : QDialog(parent), messages_(messages), picked_(earlierPick) {
  setObjectName(QStringLiteral("FileImport"));
  setWindowTitle(QStringLiteral("Import Picture"));
  setModal(true);

  ImportDrive = new QComboBox(this);
  ImportDrive->setObjectName(QStringLiteral("ImportDrive"));
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    // Volumes that are not ready, such as a drive without a medium, are left out.
    if (volume.isValid() && volume.isReady()) ImportDrive->addItem(volume.rootPath());
  }
  folderLabel_ = new QLabel(this);
  missingFolder_ = new QLabel(this);
  missingFolder_->setObjectName(QStringLiteral("MissingFolder"));
  missingFolder_->setWordWrap(true);
  ImportDir = new QListWidget(this);
  ImportDir->setObjectName(QStringLiteral("ImportDir"));
  ImportFile = new QListWidget(this);
  ImportFile->setObjectName(QStringLiteral("ImportFile"));
  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setDefault(true);
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));

  auto* lists = new QHBoxLayout;
  lists->addWidget(ImportDir);
  lists->addWidget(ImportFile);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ImportDrive);
  layout->addWidget(folderLabel_);
  layout->addWidget(missingFolder_);
  layout->addLayout(lists);
  layout->addLayout(buttons);
  resize(560, 380);

  showFolder(folder);
  // The drive list starts on the drive that holds the starting folder.
  const int drive = ImportDrive->findText(QStorageInfo(folder).rootPath());
  // findText gives -1 when the folder's volume is not listed; the box then keeps its current
  // entry.
  if (drive >= 0) ImportDrive->setCurrentIndex(drive);

  connect(ImportDrive, &QComboBox::activated, this, &FileImport::ImportDrive_Change);
  connect(ImportDir, &QListWidget::itemActivated, this, &FileImport::ImportDir_Change);
  connect(ImportFile, &QListWidget::itemClicked, this, &FileImport::ImportFile_Click);
  // Activation can come from the keyboard with no click before it, so the item is stored first;
  // otherwise OK would act on an older pick.
  connect(ImportFile, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    ImportFile_Click(item);
    OKButton_Click();
  });
  connect(OKButton, &QPushButton::clicked, this, &FileImport::OKButton_Click);
  connect(CancelButton, &QPushButton::clicked, this, &FileImport::CancelButton_Click);
}

void FileImport::showFolder(const QString& folder) {
  const QDir dir(folder);
  folder_ = dir.absolutePath();
  folderLabel_->setText(QDir::toNativeSeparators(folder_));
  // A folder removed since it was chosen shows empty lists; the window says why.
  missingFolder_->setVisible(!dir.exists());
  missingFolder_->setText(
      QStringLiteral("The folder %1 does not exist. Choose another drive or folder.")
          .arg(QDir::toNativeSeparators(folder_)));
  ImportDir->clear();
  // A root has no parent, so it gets no ".." entry.
  if (!dir.isRoot()) ImportDir->addItem(kParentFolder);
  ImportDir->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name));
  ImportFile->clear();
  // The name filters ignore case by default, so PHOTO.JPG is listed too.
  ImportFile->addItems(dir.entryList({QStringLiteral("*.bmp"), QStringLiteral("*.png"),
                                      QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")},
                                     QDir::Files, QDir::Name));
}

void FileImport::ImportDrive_Change(int index) { showFolder(ImportDrive->itemText(index)); }

void FileImport::ImportDir_Change(QListWidgetItem* item) {
  QDir dir(folder_);
  // When the folder cannot be entered, the lists and folder_ stay as they are. The item's text is
  // read before showFolder, whose clear() deletes the item.
  if (item->text() == kParentFolder ? dir.cdUp() : dir.cd(item->text())) {
    showFolder(dir.absolutePath());
  }
}

void FileImport::ImportFile_Click(QListWidgetItem* item) {
  // With folder_ "/home/a" and the item "b.png" this gives "/home/a/b.png".
  picked_ = QDir(folder_).filePath(item->text());
}

void FileImport::OKButton_Click() {
  if (picked_.isEmpty()) {
    messages_.show(this, QStringLiteral("Select A File!"), QStringLiteral("No File Selected"),
                   MessageBoxes::Buttons::Ok);
    // The dialog stays open, so the user can still choose a file or cancel.
    return;
  }
  accept();
}

// Cancelling does not restore picked_, so the dialog's result, not the path, tells whether a
// choice was confirmed.
void FileImport::CancelButton_Click() { reject(); }

}  // namespace tessaro
