/*
 * Queues one fixed run of keys on the scripted keyboard, from the main menu through its screens
 * and back. Nothing is checked on the way: each key counts on the screen that the keys before it
 * left open, so adding or dropping one shifts the meaning of those that follow.
 */
#include "tests/support/menu_walk.h"

#include "platform/keys.h"

namespace kithly::test {

void ScriptMenuWalk(ScriptedKeyboard& k) {
  // Types an entry and ends it with Enter; it serves for words such as "KIN" as well as for
  // numbers.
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
  // The reports over every person, each ended by the printer's answer;
  // the keys after a report are typed when it has ended.
  k.Type("P");
  for (const char* report : {"VI", "SN", "YN", "YI", "UI", "QI", "PN"}) {
    k.Type(report);
    k.Press(key::CtrlEnd);
    k.Type("P");
    // PollKey stops at this mark and WaitKey passes over it, so a poll during the report cannot
    // take the first letter of the next one.
    k.Pause();
  }
  k.Press(key::Esc);
  // A driver KIN, made on the screen, steers report W.
  k.Type("Q");
  digits("KIN");
  digits("x");
  for (const char* entry : {"1", "P", "2", "E"}) digits(entry);
  for (KeyCode c : {key::PgUp, key::CtrlEnd, key::Up, key::Esc}) k.Press(c);
  k.Type("P");
  k.Type("WD");
  k.Press(key::Enter);
  k.Type("P");
  k.Pause();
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
