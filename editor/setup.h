// The frame's three small windows: the preferences sheet UT:Setup (which can
// make the frame restart), SetLanguageCode and About (also the splash when
// the frame opens).
#pragma once

#include <cstdint>
#include <string>

namespace zlta {

struct FrameProcedures;

// UT:Setup. Refuses to open while another window of the frame is open.
void UT_Setup();
void SetLanguageCode();
void About();

// The program's version number, shown by About.
constexpr const char* kVersion = "5.5.0";

// The setup window's texts for a font: the weight ("Thin", "Regular",
// "Bold") followed by the style bits that are set, and the character set's name.
std::string FontStyleText(std::uint32_t style);
std::string CharSetText(std::int32_t charset);

// Puts the procedures above into the frame's registry.
void RegisterSetupProcedures(FrameProcedures& p);

}  // namespace zlta
