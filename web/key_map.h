#pragma once
// The game's key for a browser keystroke.
//
// `name` is the KeyboardEvent's key value as UTF-8: a printed character ("a", "7", "é", " ") or
// a named key ("Enter", "ArrowLeft", "F5"). Printed characters become their code page 437 code;
// Enter, Backspace and Escape become 13, 8 and 27; the cursor and editing keys and F1 (the
// game's help) become code 0 plus the scan code the terminal edition's key decoder gives them.
// The other function keys are the browser's (F5 reloads, F11 fills the screen, F12 the tools).
// Ctrl+Pause/Break is the break, code 3, as Ctrl-C is on the terminal: Ctrl+C is the browser's
// copy. Everything else, and every other key with Alt, Meta or Ctrl held, is no game key and stays
// with the browser (shortcuts, Tab for focus).

#include <optional>
#include <string>
#include <string_view>

#include "console/host.h"

namespace qx {

struct KeyModifiers {
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
};

std::optional<Key> browserKey(std::string_view name, KeyModifiers modifiers);

// The key value that browserKey turns into `key`: a named key's name ("Enter", "ArrowLeft"), else
// its character as UTF-8; empty for a key no keystroke gives.
std::string browserKeyName(Key key);

}  // namespace qx
