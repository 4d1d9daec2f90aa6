// The runtime's numbers: properties, list-format properties, control types,
// window types, events, key codes, message-box buttons and icons, dialog
// flags.
//
// Where the runtime's own number is known it is used as it stands, because
// engines store and compare these numbers. Properties and events that have
// no known number get numbers of our own from ranges the runtime's numbers do
// not use (0x7F00 for properties, 0x1F0/0x2F0 for events).
#pragma once

namespace rt {

namespace prop {
constexpr int Text = 0x7C00;  // window title; control text; picture of ENTRY/SPIN/COMBO/STRING-with-USE
constexpr int Type = 0x7C01;  // control type; window type on feq 0 (read only)
constexpr int Xpos = 0x7C02;
constexpr int Ypos = 0x7C03;
constexpr int Width = 0x7C04;
constexpr int Height = 0x7C05;
constexpr int Center = 0x7C06;
constexpr int Left = 0x7C08;
constexpr int Decimal = 0x7C0A;
constexpr int Right = 0x7C0C;
constexpr int FontName = 0x7C10;
constexpr int FontSize = 0x7C11;
constexpr int FontColor = 0x7C12;
constexpr int FontStyle = 0x7C13;
constexpr int RangeHigh = 0x7C15;
constexpr int Ins = 0x7C57;
constexpr int Ovr = 0x7C58;
constexpr int Cap = 0x7C5A;
constexpr int Column = 0x7C5C;
constexpr int Cursor = 0x7C5D;
constexpr int Disable = 0x7C5F;
constexpr int From = 0x7C62;
constexpr int Hide = 0x7C65;
constexpr int Hlp = 0x7C66;
constexpr int Imm = 0x7C6A;
constexpr int Key = 0x7C6B;
constexpr int Msg = 0x7C73;
constexpr int ReadOnly = 0x7C7B;
constexpr int Req = 0x7C7C;
constexpr int Skip = 0x7C81;
constexpr int Format = 0x7C85;
constexpr int Trn = 0x7C88;
constexpr int Upr = 0x7C89;
constexpr int Selected = 0x7C8F;  // list: the selected row (CHOICE); entry: caret position
constexpr int SelStart = 0x7C8F;
constexpr int SelEnd = 0x7C90;
constexpr int Follows = 0x7C99;
constexpr int AcceptAll = 0x7C9A;
constexpr int Tip = 0x7CA0;
constexpr int ChoiceFEQ = 0x7CAA;   // sheet: the feq of the selected tab
constexpr int Filter = 0x7CB8;      // a VIEW's filter expression
constexpr int DDETimeOut = 0x7CC1;  // SYSTEM: DDE time-out in hundredths
constexpr int Create = 0x7CC6;
constexpr int Color = 0x7CFA;
constexpr int SelectedColor = 0x7CFB;
constexpr int SelectedFillColor = 0x7CFC;
constexpr int DropID = 0x7D03;
constexpr int Alrt = 0x7D06;       // indexed: the alerted key codes
constexpr int IconList = 0x7D07;   // indexed: icon i of a list
constexpr int NextField = 0x7D0B;  // indexed: the feq after [feq] in field order, 0 at the end
constexpr int Single = 0x7A06;
constexpr int Parent = 0x7A07;
constexpr int Use = 0x7A10;  // read: the USE variable's value; bind with Window::bind
constexpr int ColorDialogHook = 0x7A30;
constexpr int FileDialogHook = 0x7A31;
constexpr int FontDialogHook = 0x7A32;
constexpr int PrinterDialogHook = 0x7A33;
constexpr int HaltHook = 0x7A34;
constexpr int MessageHook = 0x7A35;
constexpr int StopHook = 0x7A36;
constexpr int CharSet = 0x7A39;  // SYSTEM: character set of the default font
constexpr int FontCharSet = 0x7A3A;
constexpr int NoWidth = 0x7A40;

// Properties without a known runtime number (our own range).
constexpr int Timer = 0x7F00;  // window timer in hundredths, 0 = off
constexpr int Icon = 0x7F01;   // window or button icon ("~X.ICO" = linked resource)
constexpr int MinWidth = 0x7F02;
constexpr int MinHeight = 0x7F03;
constexpr int StatusText = 0x7F04;  // indexed by status-bar zone (1-based)
constexpr int Wallpaper = 0x7F05;
// Window: 1 = the user may still act on it (its buttons, Esc, its close box)
// while windows its thread opened later are above it: the progress window of
// work that runs procedures with windows of their own, whose Cancel must
// answer while they run. Its events wait in its queue for its own ACCEPT.
constexpr int Interruptible = 0x7FE0;
constexpr int RangeLow = 0x7F06;
constexpr int Progress = 0x7F07;    // value of a PROGRESS control
constexpr int ScreenText = 0x7F08;  // what the control shows (typed text, check state, chosen radio value)
constexpr int Value = 0x7F09;       // RADIO: the value it gives its OPTION; CHECK: true value
constexpr int Status = 0x7F0A;      // window: number of status-bar zones
constexpr int Touched = 0x7F0B;
constexpr int Mark = 0x7F0C;
constexpr int Edit = 0x7F0D;  // indexed by list column: feq of its edit-in-place control
constexpr int Handle = 0x7F0E;
constexpr int Thread = 0x7F0F;  // window: the runtime thread that opened it (read only)
constexpr int Mdi = 0x7F10;     // window: 1 = MDI child of the frame
constexpr int Modal = 0x7F11;
constexpr int PageNo = 0x7F12;      // report control: shows the page number through its picture
constexpr int PageBefore = 0x7F13;  // report band: starts a new page before it prints
constexpr int Std = 0x7F14;         // button or menu item: its standard action (stdaction::)
constexpr int Default = 0x7F15;     // button: the one Enter presses (DEFAULT; a window's OK has it unless another does)
// Printing (numbers kept apart from the window properties above).
constexpr int Fill = 0x7F30;       // BOX: fill colour (0x00BBGGRR; -1 or none: not filled)
constexpr int LineWidth = 0x7F31;  // LINE, BOX: pen width in report units (0: the thinnest)
constexpr int Paper = 0x7F32;      // report: the paper it prints on ("Letter", "A4", "Legal")
}  // namespace prop

// List-format properties, indexed by column number (1-based, groups not counted).
namespace proplist {
constexpr int Header = 0x7E03;
constexpr int Width = 0x7E04;
constexpr int Picture = 0x7E05;
constexpr int Exists = 0x7E0A;       // "1" while the column exists
constexpr int FieldNo = 0x7E0E;      // the queue field the column shows
constexpr int GroupHeader = 0x7E43;  // header of the group the column belongs to
// Our own numbers.
constexpr int Alignment = 0x7F40;  // L, R, C or D
constexpr int Indent = 0x7F41;
constexpr int Flags = 0x7F42;  // the column's modifier letters as written (e.g. "|M")
constexpr int Count = 0x7F43;  // (index ignored) number of columns
}  // namespace proplist

// Control types.
namespace ctl {
constexpr int SString = 1;  // STRING with a USE variable
constexpr int String = 2;
constexpr int Region = 4;
constexpr int Entry = 8;
constexpr int Button = 9;
constexpr int Prompt = 10;
constexpr int Option = 11;
constexpr int Check = 12;
constexpr int Group = 13;
constexpr int List = 14;
constexpr int Combo = 15;
constexpr int Spin = 16;
constexpr int Text = 17;
constexpr int Menu = 19;
constexpr int Item = 20;
constexpr int Radio = 21;
constexpr int DropCombo = 34;
constexpr int Tab = 38;
// Our own numbers.
constexpr int Image = 50;
constexpr int Line = 51;
constexpr int Box = 52;
constexpr int Panel = 53;
constexpr int Sheet = 54;
constexpr int Progress = 55;
constexpr int DropList = 56;
constexpr int MenuBar = 57;
constexpr int ToolBar = 58;
constexpr int Ellipse = 59;
// Report bands (controls of a REPORT whose children are the band's fields).
constexpr int Header = 60;
constexpr int Detail = 61;
constexpr int Footer = 62;
constexpr int Form = 63;
}  // namespace ctl

// Standard actions of buttons and menu items (PROP:Std), done as the default
// handling of their EVENT:Accepted.
namespace stdaction {
constexpr int Close = 1;       // closes the window (Exit)
constexpr int PrintSetup = 2;  // the printer dialog
constexpr int Cut = 3;         // clipboard of the focused control
constexpr int Copy = 4;
constexpr int Paste = 5;
constexpr int TileWindow = 6;  // MDI arrangement: nothing to arrange headless
constexpr int CascadeWindow = 7;
constexpr int ArrangeIcons = 8;
constexpr int HelpIndex = 9;  // help is not shown (the display is told)
constexpr int HelpSearch = 10;
constexpr int HelpOnHelp = 11;
}  // namespace stdaction

// Window types (w{PROP:Type}).
namespace win {
constexpr int Application = 24;
constexpr int Window = 25;
constexpr int Report = 26;
}  // namespace win

// Events. Field events are below 0x200, window events from 0x200 up.
namespace ev {
constexpr int Accepted = 1;
constexpr int NewSelection = 2;
constexpr int AlertKey = 0x0F;
constexpr int Selected = 0x101;
constexpr int CloseWindow = 0x201;
constexpr int OpenWindow = 0x203;
constexpr int Timer = 0x20B;
// Our own numbers.
constexpr int ScrollUp = 0x1F0;
constexpr int ScrollDown = 0x1F1;
constexpr int MouseDown = 0x1F2;
constexpr int MouseUp = 0x1F3;
// A click on a list's column header: PROP:Column the column as shown, KEYCODE() the mouse button.
constexpr int HeaderPressed = 0x1E0;
constexpr int LoseFocus = 0x2F0;
constexpr int GainFocus = 0x2F1;
constexpr int Sized = 0x2F2;
constexpr int Maximized = 0x2F3;
constexpr int CloseDown = 0x2F4;
constexpr int Completed = 0x2F5;
constexpr bool isFieldEvent(int e) { return e < 0x200; }
}  // namespace ev

// Key codes (KEYCODE(), PROP:Alrt). Shift, Ctrl and Alt add 100h, 200h, 400h.
namespace key {
// A mouse button's click; its double click is the click's code plus 4.
constexpr int MouseLeft = 1;
constexpr int MouseRight = 2;
constexpr int MouseCenter = 3;
constexpr int MouseLeft2 = 5;
constexpr int MouseRight2 = 6;
constexpr int MouseCenter2 = 7;
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Enter = 13;
constexpr int Esc = 27;
constexpr int Space = 0x20;
constexpr int End = 0x23;
constexpr int Home = 0x24;
constexpr int Left = 0x25;
constexpr int Up = 0x26;
constexpr int Right = 0x27;
constexpr int Down = 0x28;
constexpr int Insert = 0x2D;
constexpr int Delete = 0x2E;
constexpr int F1 = 0x70;
constexpr int Shift = 0x100;
constexpr int Ctrl = 0x200;
constexpr int Alt = 0x400;
// A typed character that no key code above names ('&', ':', 'Ü'): Char plus
// the character's byte in the ANSI code page; Char alone for a character the
// page cannot hold. The character already says which shift state typed it.
constexpr int Char = 0x1000;
constexpr int AltDown = Alt | Down;  // 428h
constexpr int CtrlEnter = Ctrl | Enter;
}  // namespace key

// Message-box buttons: MESSAGE returns one of these.
namespace button {
constexpr int OK = 1;
constexpr int Yes = 2;
constexpr int No = 4;
constexpr int Abort = 8;
constexpr int Retry = 16;
constexpr int Ignore = 32;
constexpr int Cancel = 64;
constexpr int Help = 128;
}  // namespace button

// Message-box styles (MESSAGE's last argument), beyond the runtime's own.
namespace msgstyle {
// The box is answered only by one of its buttons: its close box and Esc do
// nothing, as on a Yes/No box of the original platform. For a question
// whose No throws work away ("Save Changes?" before the program ends),
// where closing the box is no answer at all.
constexpr long MustAnswer = 0x10000;
}  // namespace msgstyle

// Message-box icons (the icon argument of MESSAGE is text).
namespace icon {
inline constexpr const char* None = "";
inline constexpr const char* Hand = "ICON:Hand";
inline constexpr const char* Exclamation = "ICON:Exclamation";
inline constexpr const char* Question = "ICON:Question";
inline constexpr const char* Asterisk = "ICON:Asterisk";  // information
}  // namespace icon

// FILEDIALOG flags.
namespace filedlg {
constexpr long Save = 0x01;
constexpr long KeepDir = 0x02;
constexpr long NoError = 0x04;
constexpr long Multi = 0x08;
constexpr long LongName = 0x10;
constexpr long Directory = 0x20;  // choose a folder
}  // namespace filedlg

}  // namespace rt
