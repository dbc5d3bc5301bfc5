#pragma once
// The plain values the form model and its renderers share: colours, fonts, the kinds of box, the
// properties a renderer pushes to its widgets.

#include <cstdint>
#include <string>

namespace forms {

// Colours as 0xRRGGBB; system colours carry the flag bit and are resolved by the backend.
using TColor = std::uint32_t;
inline constexpr TColor kSystemColor = 0x80000000u;
inline constexpr TColor clBtnFace = kSystemColor | 15;
inline constexpr TColor clWindow = kSystemColor | 5;
inline constexpr TColor clWindowText = kSystemColor | 8;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0xFF0000;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clYellow = 0xFFFF00;
inline constexpr TColor clBlue = 0x0000FF;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clGray = 0x808080;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };
enum class TCursor { crDefault, crHourGlass };
enum class TAlign { alNone, alLeft, alTop, alRight, alBottom, alClient };
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
// Where a window comes up when it is shown.
enum class TPosition { poDesigned, poScreenCenter, poMainFormCenter };

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;

// Which property of a control changed; the backend pushes just that one to its widget.
enum class Prop {
  Visible,
  Enabled,
  Caption,
  Bounds,
  Color,
  Font,
  ReadOnly,
  MaxLength,
  Hint,
  Items,
  ItemIndex,
  Checked,
  TabVisible,
  ActivePage,
  Position,
  Range,
  Panels,
  Lines,
  Focus,
  Align,
  ModalResult,
  Alignment
};

struct TFont {
  std::string name;  // empty: the backend's default face
  int size = 0;      // points; 0: default
  bool bold = false;
  bool italic = false;
  bool underline = false;
  TColor color = clWindowText;
  bool operator==(const TFont&) const = default;
};

enum class MsgKind { Error, Information, Plain, Confirmation };

// One line of text on the printer's canvas, in device units.
struct PrintText {
  int x, y;
  std::string text;
  TFont font;
};

}  // namespace forms
