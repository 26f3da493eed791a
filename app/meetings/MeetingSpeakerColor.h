#pragma once

#include <QColor>

#include <cstdint>

namespace orv {

// The colour of a meeting speaker, the same in every view: the owner's lime, else one of five
// colours by ordinal (1 for the first speaker heard; ordinals below 1 count as 1). It depends
// only on these two fields, so a renamed speaker keeps the colour.
QColor meetingSpeakerColor(bool isOwner, int64_t ordinal);

} // namespace orv
