/*
 * Spells out light and dark values that equal AppColor's tokens, surface matching surfaceTertiary
 * and muted matching textTertiary; a change to either set does not reach the other.
 */
#include "app/design/DesignColor.h"

namespace orv {

const DynamicColor DesignColor::ink{{0.071, 0.071, 0.071, 1}, {1, 1, 1, 1}};
const DynamicColor DesignColor::accent{{0.459, 0.737, 0.051, 1}, {0.745, 0.949, 0.392, 1}};
const DynamicColor DesignColor::muted{{0.6, 0.6, 0.6, 1}, {0.4, 0.4, 0.4, 1}};
const DynamicColor DesignColor::hairline{{0.2, 0.239, 0.149, 0.1}, {1, 1, 1, 0.1}};
const DynamicColor DesignColor::outline{{0.2, 0.239, 0.149, 0.15}, {1, 1, 1, 0.2}};
const DynamicColor DesignColor::surface{{0.918, 0.929, 0.906, 1}, {0.133, 0.133, 0.133, 1}};

} // namespace orv
