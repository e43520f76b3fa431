/*
 * Lets the user type a name and creates an empty template file under it. OK first checks the name
 * against the entries the caller's listedNames function supplies at that moment, then creates the
 * file, and announces success through templateCreated. The window never touches the caller's list
 * itself, so whoever connects to the signal does the refreshing.
 */
#include "paints/template_name_entry.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "paints/template_library.h"
#include "program/window_layout.h"

namespace tessaro {

TemplateNameEntry::TemplateNameEntry(const ProgramFolder& folder, MessageBoxes& messages,
                                     std::function<QStringList()> listedNames, QWidget* parent)
    : QDialog(parent), folder_(folder), messages_(messages), listedNames_(std::move(listedNames)) {
  setObjectName(QStringLiteral("TemplateNameEntry"));
  setWindowTitle(QStringLiteral("Enter A New Template Name"));
  setModal(false);
  setAttribute(Qt::WA_DeleteOnClose);

  NewTemplateName = new QLineEdit(this);
  NewTemplateName->setObjectName(QStringLiteral("NewTemplateName"));
  NeverMind = new QPushButton(QStringLiteral("Cancel"), this);
  NeverMind->setObjectName(QStringLiteral("NeverMind"));
  AcceptName = new QPushButton(QStringLiteral("OK"), this);
  AcceptName->setObjectName(QStringLiteral("AcceptName"));
  // As the default button, OK is also clicked by the Enter key while the cursor is in the name
  // field.
  AcceptName->setDefault(true);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(NeverMind);
  buttons->addStretch();
  buttons->addWidget(AcceptName);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(NewTemplateName);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // The field is widened until the whole title fits: a title needing 300 pixels with margins of 9
  // on each side gives 282, while one needing 200 gives 182 and the minimum of 225 applies.
  NewTemplateName->setMinimumWidth(std::max(225, WidthForTitle(*this, windowTitle()) -
                                                     layout->contentsMargins().left() -
                                                     layout->contentsMargins().right()));

  connect(AcceptName, &QPushButton::clicked, this, &TemplateNameEntry::AcceptName_Click);
  connect(NeverMind, &QPushButton::clicked, this, &TemplateNameEntry::NeverMind_Click);
}

void TemplateNameEntry::AcceptName_Click() {
  const QString name = NewTemplateName->text();
  std::vector<std::string> listed;
  // Calling an empty std::function throws, so without a list source the name is checked against no
  // names.
  if (listedNames_) {
    for (const QString& entry : listedNames_()) listed.push_back(entry.toStdString());
  }
  if (const std::optional<TemplateRefusal> refusal =
          CheckNewTemplateName(name.toStdString(), listed)) {
    messages_.show(this, QString::fromStdString(refusal->text),
                   QString::fromStdString(refusal->title));
  } else if (const Status created = CreateTemplate(folder_, name.toStdString()); !created) {
    messages_.show(this, QString::fromStdString(created.message()),
                   QStringLiteral("Enter A New Template Name"), MessageBoxes::Buttons::Ok,
                   MessageBoxes::Icon::Warning);
  } else {
    // Directly connected receivers run here, before close() starts the deletion of this window.
    emit templateCreated(name);
  }
  close();
}

void TemplateNameEntry::NeverMind_Click() { close(); }

}  // namespace tessaro
