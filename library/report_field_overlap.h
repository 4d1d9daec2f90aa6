// RPTFLDOVRCLASS, report-field overlap: a translated report can print texts
// longer than the designed ones, so two controls placed side by side may run
// into each other. The class keeps pairs of report controls; before a band
// prints, RESIZE puts each pair back where it was designed, measures the left
// control's text and, when it would come closer than 72 report units to the
// right control, narrows (and for a right control, moves right) the control
// of the pair that is not its primary one.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/queue.h"
#include "platform/ui/window.h"

namespace zl {

// Justification codes.
namespace justify {
inline constexpr std::int32_t None = 0, Right = 1, Left = 2, Center = 4;
}

// One pair: the primary control (keeps its place) and the left and right
// controls with their designed values.
struct RPTFLDPAIR {
  std::int32_t PRIMARYFEQ = 0;
  std::int32_t LFEQ = 0, LFEQ_XPOS = 0, LFEQ_YPOS = 0, LFEQ_HEIGHT = 0, LFEQ_WIDTH = 0, LFEQ_NOWIDTH = 0,
               LFEQ_JUSTIFICATION = 0;
  std::int32_t RFEQ = 0, RFEQ_XPOS = 0, RFEQ_YPOS = 0, RFEQ_HEIGHT = 0, RFEQ_WIDTH = 0, RFEQ_NOWIDTH = 0,
               RFEQ_JUSTIFICATION = 0;
};

class RPTFLDOVRCLASS {
 public:
  // The least distance, in report units, between the end of the left
  // control's text and the right control.
  static constexpr std::int32_t Gap = 72;

  rt::Window* REPORT = nullptr;
  std::unique_ptr<rt::Queue<RPTFLDPAIR>> RPTFLDPAIRQ;  // in PRIMARYFEQ order

  void INIT(rt::Window& report);
  // Keeps (or replaces) the pair whose primary is feq2 when primary is feq2,
  // else feq1; both controls become transparent.
  void ADDPAIR(std::int32_t feq1, std::int32_t feq2, std::int32_t primary);
  // Every pair in turn.
  void RESIZE();
  // The pair of this primary; nothing when there is none.
  void RESIZE(std::int32_t primary);
  // code = 1 right, else 2 left, else 4 centred, else 0.
  void SAVEJUSTIFICATION(std::int32_t feq, std::int32_t& code);
  // Switches on the justification of the code (0: none) and off the others;
  // any other code changes nothing.
  void SETJUSTIFICATION(std::int32_t feq, std::int32_t code);
  void KILL();
};

}  // namespace zl
