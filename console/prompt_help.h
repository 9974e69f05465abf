#pragma once
// The help of a key wait: ? (or F1) at a prompt that takes only certain keys shows them in a box
// over the screen, until any key closes it (Console::waitKey and pollKey). "Press any key" has no
// help: there ? is any key.

#include "console/keys.h"
#include "console/prompt.h"
#include "console/screen.h"

namespace qx {

// Whether `key` asks for the help at `prompt`.
bool asksForHelp(Key key, Prompt prompt);

// Draws the help box of `prompt` over `screen` and hides the cursor; the rest of the screen stays.
void drawPromptHelp(Screen& screen, Prompt prompt);

}  // namespace qx
