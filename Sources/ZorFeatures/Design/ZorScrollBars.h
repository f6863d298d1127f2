#pragma once

// Slim scroll bars for the design system's scroll areas: a rounded thumb in Zor::strongHairline
// (Zor::secondary while dragged) on no track, 8 points wide, without arrow buttons. Painted from the
// tokens at every paint, so they follow the theme and the appearance like everything else.
//
//   auto* scroll = new QScrollArea;
//   useZorScrollBars(scroll);

#include <QAbstractScrollArea>

namespace zor {

void useZorScrollBars(QAbstractScrollArea* area);

}  // namespace zor
