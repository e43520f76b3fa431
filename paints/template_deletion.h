#pragma once

#include <string>

#include "program/message_boxes.h"
#include "program/program_folder.h"

class QWidget;

namespace tessaro {

// The Template Shop's "Delete": the last template is never deleted ("Cannot Delete the LAST
// Template!"); otherwise the user is asked with OK and Cancel, and OK removes the template's
// file. A file that cannot be removed is reported. True when the template was deleted, so that
// the caller refreshes its lists.
bool DeleteTemplateAsked(QWidget* parent, MessageBoxes& messages, const ProgramFolder& folder,
                         const std::string& name, int templateFileCount);

}  // namespace tessaro
