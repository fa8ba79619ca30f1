#pragma once
// Key codes as every screen sees them: an ordinary key is its character code
// (0-255, code page 437); an extended key is a zero code followed by the PC
// scan code, held here as 0x100 | scan.
namespace kithly {

using KeyCode = int;

constexpr KeyCode Extended(int scan) { return 0x100 | scan; }
constexpr bool IsExtended(KeyCode k) { return k >= 0x100; }
constexpr int ScanCode(KeyCode k) { return k & 0xFF; }

namespace key {
constexpr KeyCode Backspace = 8;
constexpr KeyCode Tab = 9;
constexpr KeyCode CtrlK = 11;
constexpr KeyCode CtrlL = 12;
constexpr KeyCode Enter = 13;
constexpr KeyCode CtrlN = 14;
constexpr KeyCode CtrlO = 15;
constexpr KeyCode CtrlU = 21;
constexpr KeyCode Esc = 27;
constexpr KeyCode ShiftTab = Extended(15);
constexpr KeyCode F1 = Extended(59);
constexpr KeyCode F2 = Extended(60);
constexpr KeyCode Home = Extended(71);
constexpr KeyCode Up = Extended(72);
constexpr KeyCode PgUp = Extended(73);
constexpr KeyCode Left = Extended(75);
constexpr KeyCode Right = Extended(77);
constexpr KeyCode End = Extended(79);
constexpr KeyCode Down = Extended(80);
constexpr KeyCode PgDn = Extended(81);
constexpr KeyCode Ins = Extended(82);
constexpr KeyCode CtrlEnd = Extended(117);
constexpr KeyCode CtrlHome = Extended(119);
}  // namespace key

}  // namespace kithly
