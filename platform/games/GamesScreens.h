#pragma once

#include <functional>
#include <string>

namespace engine {
class Object;
}

// The game-services kit's own screens, drawn on a screen canvas above the
// game and the advertisements: the sign-in sheet and the two viewers.
namespace platform::games {

// The sheet with a name field and a letter keyboard; `done` gets true after
// OK with a valid name, false after Cancel. False (nothing shown, `done`
// kept) without a world.
bool OpenSignInSheet(const std::string& suggestedName, std::function<void(bool)>& done);
void OpenAchievementsScreen();
void OpenLeaderboardScreen(const std::string& board);
engine::Object* ShownGamesScreen();
// Closes what is shown; a sign-in sheet closed this way answers false.
void CloseGamesScreen();

// The sheet's field, for the keyboard and for tests.
std::string SignInSheetName();
void SignInSheetType(const std::string& keys);  // "<" erases one letter

}  // namespace platform::games
