#pragma once

namespace orv {

class APIClient;
class AuthService;
class NotesCacheManager;

// The application's services the sign-in and sign-up steps work with, handed in by whoever
// builds them.
struct AccountServices {
  AuthService& authService;
  APIClient& apiClient; // the backend client the notes are fetched with
  NotesCacheManager& notesCache;
};

} // namespace orv
