#include "tests/support/menu_walk.h"

#include "platform/keys.h"

namespace kithly::test {

void ScriptMenuWalk(ScriptedKeyboard& k) {
  auto digits = [&](const char* n) {
    k.Type(n);
    k.Press(key::Enter);
  };
  k.Type("S");
  k.Type("K");
  digits("1");
  for (KeyCode c : {key::Down, key::PgDn, key::Up, key::PgUp, key::CtrlK, key::Esc}) k.Press(c);
  k.Type("F");
  k.Press(key::Esc);
  k.Press(key::Esc);
  k.Type("K");
  k.Type("B");
  k.Type("S");
  k.Press(key::End);
  digits("3");
  k.Type("FM");
  k.Press(key::Esc);
  k.Press(key::Esc);
  k.Type("F");
  digits("2");
  for (KeyCode c : {key::Tab, key::Tab, key::Tab, key::Tab, key::Tab, key::Esc}) k.Press(c);
  k.Type("FM");
  k.Press(key::Esc);
  k.Press(key::Esc);
  k.Type("H");
  k.Press(key::PgDn);
  digits("1");
  k.Press(key::Esc);
  k.Type("+-");
  k.Press(key::Esc);
  k.Press(key::Esc);
  k.Type("I");
  digits("2");
  for (KeyCode c : {key::Enter, key::PgDn, key::PgUp, key::CtrlEnd, key::CtrlHome, key::Up, key::Esc}) k.Press(c);
  k.Press(key::Esc);
  k.Press(key::Esc);
  k.Type("B");
  k.Press(key::Enter);
  k.Type("X");
  for (int i = 0; i < 5; ++i) k.Press(key::Enter);
  digits("N");
  k.Type("G");
  k.Press(key::Esc);
  k.Press(key::Esc);
  k.Press(key::Esc);
}

}  // namespace kithly::test
