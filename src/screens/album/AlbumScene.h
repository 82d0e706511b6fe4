#pragma once
// "Your drawings" (build index 106), the album of the strokes that won each level, opened from
// the home screen. Ten pages of ten levels, like the level picker: a level with a drawing shows
// its picture small with the player's stroke over it in its ink, the level's number and the day
// it was drawn (a pink dot when a later win's drawing waits beside it); the other levels show
// the picker's locked or playable look, and a playable one opens its level. A tap on a drawing
// opens it large and replays the stroke as it was drawn, then the level's win moment; there it
// can be replayed, shared like a won level (the screen with the picture and the stroke), and a
// newer drawing can be looked at and kept instead. The back control or key closes the large
// view, then goes home.
//
// Object names other code and tests look for, on "Canvas": "AlbumTitle", "AlbumLead",
// "CloseAlbum", "AlbumPages" (pages "Page1" ... "Page10", cells "Drawing1" ... "Drawing100"; a
// cell with a drawing holds "Thumb/Picture" with its "Stroke" once its page has been near the
// view, "Number", "Date" and, while a newer drawing waits, "NewerMark"), "PrevPage",
// "NextPage", "PageIcons"; "AlbumView" (the large view: "ViewTitle", "ViewDate",
// "ViewPicture/Picture" with "Stroke" and "tick", "CloseView", "Replay", "ShareDrawing",
// "SwitchDrawing", "KeepNewer"); the pop-up "PopUpAlbumNotice" (its "OK").

namespace ml {
class Engine;
}

namespace scenes {

void BuildAlbumScene(ml::Engine& engine);

}  // namespace scenes
