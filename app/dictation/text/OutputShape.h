#pragma once

namespace orv::OnDeviceStyler {

// The form the model must answer in: free text, a list (heading and items) or meeting notes
// (notes, decisions and actions).
enum class OutputShape { plain, list, meeting };

} // namespace orv::OnDeviceStyler
