/*
 * Steps a stroke's replay by frame time: Play and Show load the points and their times, and Update
 * asks ReplayedPoints for the part reached and hands it to the stroke image.
 */
#include "album/DrawingReplay.h"

#include "platform/Engine.h"

namespace album {

void DrawingReplay::Play(const Drawing& drawing) {
  points_ = drawing.points;
  times_ = ReplayTimes(points_);
  t_ = 0.0f;
  playing_ = true;
  if (stroke) {
    stroke->color = drawing.ink;
    stroke->points = ReplayedPoints(points_, times_, 0.0f);
  }
}

void DrawingReplay::Show(const Drawing& drawing) {
  points_ = drawing.points;
  times_ = ReplayTimes(points_);
  playing_ = false;
  if (!stroke) return;
  stroke->color = drawing.ink;
  stroke->points.clear();
  for (const StrokePoint& p : points_) stroke->points.push_back(p.at);
}

void DrawingReplay::Update() {
  if (!playing_) return;
  t_ += engine().time().deltaTime;
  const bool done = t_ >= duration();
  if (stroke) stroke->points = ReplayedPoints(points_, times_, done ? duration() : t_);
  if (!done) return;
  // Cleared before the callback, so an onDrawn that calls Play keeps its new replay running.
  playing_ = false;
  if (onDrawn) onDrawn();
}

}  // namespace album
