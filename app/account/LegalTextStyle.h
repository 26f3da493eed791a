#pragma once

namespace orv {

// How a paragraph of a legal document is drawn.
enum class LegalTextStyle { body, strong, note, accent };

} // namespace orv
