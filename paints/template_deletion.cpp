/*
 * Takes a deletion through the count check, the question and the removal of the file, stopping at
 * the first step that fails or is declined. Cancelling ends it without a further message.
 */
#include "paints/template_deletion.h"

#include <optional>

#include "paints/template_library.h"

namespace tessaro {

bool DeleteTemplateAsked(QWidget* parent, MessageBoxes& messages, const ProgramFolder& folder,
                         const std::string& name, int templateFileCount) {
  // Checked before the question, so that the user is not asked to confirm a deletion that would
  // then be refused.
  if (const std::optional<TemplateRefusal> last = CheckTemplateDeletion(templateFileCount)) {
    messages.show(parent, QString::fromStdString(last->text), QString::fromStdString(last->title));
    return false;
  }
  const TemplateRefusal question = DeleteConfirmation(name);
  const MessageBoxes::Answer answer =
      messages.show(parent, QString::fromStdString(question.text),
                    QString::fromStdString(question.title), MessageBoxes::Buttons::OkCancel);
  if (answer != MessageBoxes::Answer::Ok) return false;
  if (const Status deleted = DeleteTemplate(folder, name); !deleted) {
    // The library's error text is shown as it stands, under the question's title.
    messages.show(parent, QString::fromStdString(deleted.message()),
                  QString::fromStdString(question.title), MessageBoxes::Buttons::Ok,
                  MessageBoxes::Icon::Warning);
    return false;
  }
  return true;
}

}  // namespace tessaro
