#pragma once
// The home scene (build index 1): Leo and Mia's room behind the coin counter, a big Play
// control (the newest level), the level picker and the chapter slides, the settings
// pop-up, and the coin and gift videos.
//
// Object names other code and tests look for, on the canvas "Canvas": "Room" (the room's
// pictures; "RoomBackdrop" inside it), "Coins"/"CoinText", "PlayButton" (its level in
// "PlayButton/Level"), "LevelsButton", "ChaptersButton", "AlbumButton" (the album of the
// player's drawings), "SettingsButton", "SettingsPanel",
// "CoinVideoButton", "GiftVideoButton", "PopUpNoReward", the empty places
// "DailyRewardSlot", "DecorShopSlot" and "ShareSlot" (the share control "ShareButton" in it)
// for the controls that join the home screen, and the panels "levelPicker" (pages "LevelPages",
// buttons "Level1" ... "Level100", "PrevPage", "NextPage", "PageIcons", "CloseLevels", its coin
// label "PickerCoinText") and "ChapterPanel" (slides "Slides/Chapter1" ... "Chapter10", dots
// "Dots/Dot1" ..., "SlideLeft", "SlideRight", "ChapterBar", "CloseChapters").

namespace ml {
class Engine;
}
namespace shell {
class BackKey;
}

namespace scenes {

// `back` gets the home screen's part of the back key: its panels, and the quit prompt.
void BuildHomeScene(ml::Engine& engine, shell::BackKey& back);

}  // namespace scenes
