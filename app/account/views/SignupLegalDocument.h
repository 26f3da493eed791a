#pragma once

namespace orv {

// The legal document whose sheet the account step shows.
enum class SignupLegalDocument { terms, privacy };

} // namespace orv
