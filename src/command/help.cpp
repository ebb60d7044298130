// The two help pages, shown in the drawing window over a saved copy of the drawing.
#include <cstdint>
#include <vector>

#include "command/command.h"
#include "dosutil/dosutil.h"
#include "plane/layout.h"
#include "platform/crt.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/keys.h"
#include "platform/session.h"
#include "program/shared.h"
#include "program/state.h"

namespace grapheos {

namespace {

void WritePage(const std::vector<HelpLine>& page) {
  gfx::ClearViewPort();
  for (const HelpLine& line : page) WriteAt(line.row, 0, line.text);
}

// Waits for the key that leaves page 1: true for Esc. A lone extended-key prefix is no key.
bool WaitForPageKey() {
  for (;;) {
    while (!crt::KeyPressed()) {
    }
    const std::uint8_t key = crt::ReadKey();
    if (key == crt::kEsc) return true;
    if (key != 0) return false;
    if (crt::KeyPressed()) {
      crt::ReadKey();
      return false;
    }
  }
}

}  // namespace

const std::vector<HelpLine>& HelpPage1() {
  static const std::vector<HelpLine> page = {
      {0, "Graphics commands:"},
      {1, " ax           (redraw AXes)"},
      {2, " ax5          (notch AXes at 5 units)"},
      {3, " cl           (CLear without resetting)"},
      {4, " fi x,y[,p,c] (FIll at seed x,y)"},
      {5, " gr           (draw dotted GRid)"},
      {6, " gr1          (draw pixel GRid)"},
      {7, " ik color     (InK color [0 1 2 .. e])"},
      {8, " lb x,y,text  (LaBel)"},
      {9, " ld name      (LoaD data from file)"},
      {10, " li a,b,c     (draw LIne ax + by = c)"},
      {11, " l2 a,k       (draw Line y = a + kx)"},
      {12, " no xpix,ypix (change NOtching)"},
      {13, " nw           (NeW: clear and reset)"},
      {14, " or xpix,ypix (relocate ORigin)"},
      {15, " po x,y       (indicate POint at x,y)"},
      {16, " quit (exit)  (QUIT the program)"},
      {17, " sg x1,y1,x2,y2 (draw SeGment)"},
      {18, " sc fx,fy     (reset SCaling factors)"},
      {19, " tr x,y,r     (TRiangle)"},
      {20, " ar x,y,a,b,r (ARc at x,y; angl a to b)"},
      {21, " br x,y,n     (BaR at x,y n chars wide)"},
      {22, " ci x,y,r     (CIrcle at x,y radius r)"},
      {23, " pi x,y       (PIxel at x,y)"},
      {24, "Calculator commands:"},
      {25, " eq x1,y1,x2,y2       (make EQuation)"},
      {26, " es x1,y1,x2,y2,sc    (Equation Scaled)"},
      {27, " ic a,b,c             (InterCept)"},
      {28, " sv a1,b1,c1,a2,b2,c2 (SolVe equations)"},
      {29, " ad a,b,...           (ADd a+b+...)"},
      {30, " sb a,b               (SuBtract a-b)"},
      {31, " ml a,b,...           (MuLtiply a*b*..)"},
      {32, " dv a,b               (DiVide a/b)"},
      {33, " cr a,b,c,d           (CProduc a*b+c*d)"},
      {39, "Esc returns; any other key: more help"},
  };
  return page;
}

const std::vector<HelpLine>& HelpPage2() {
  static const std::vector<HelpLine> page = {
      {0, "Other commands:"},
      {1, " di                   (DIrectory)"},
      {2, " rt                   (Recording Toggle)"},
      {3, " sh                   (msdos SHell)"},
      {4, " st                   (stop; files only)"},
      {5, " pa                   (Pause)"},
      {6, "Color codes for ik:"},
      {7, " Black      (also b or 0)"},
      {8, " Blue"},
      {9, " Green"},
      {10, " Cyan"},
      {11, " Red"},
      {12, " Magenta"},
      {13, " Brown"},
      {14, " LightGray"},
      {15, " DarkGray"},
      {16, " LightBlue"},
      {17, " LightGreen (also g or 1)"},
      {18, " LightCyan"},
      {19, " LightRed   (also r or 2)"},
      {20, " LightMagenta"},
      {21, " Yellow     (also y or 3"},
      {22, " White"},
      {38, "Press any key"},
      {39, "Then type your next command as usual"},
  };
  return page;
}

void ShowHelp() {
  // Save the drawing window when memory allows; a buffer that cannot be had means the help is
  // shown without saving, never with half a copy.
  if (PictureMemoryAvailable()) SavePicture();

  SelectCommandWindow();
  ClearRow(0);
  WriteAt(0, 0, ">");
  DrawCursorBlock(0, 1);

  SelectDrawingWindow();
  // In a batch, help pages from a command file pass as if a key were pressed.
  const platform::KeyWaitScope wait(platform::KeyWait::HelpPage, Program.CommandFileActive);
  WritePage(HelpPage1());
  FlushKeyboard();
  if (!WaitForPageKey()) {
    WritePage(HelpPage2());
    FlushKeyboard();
    // The key that closes page 2 stays pending; the next prompt discards it.
    while (!crt::KeyPressed()) {
    }
  }

  gfx::ClearViewPort();
  PutBackPicture();
  SelectCommandWindow();
}

}  // namespace grapheos
