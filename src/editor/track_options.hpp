#pragma once

#include <cstddef>
#include <cstdint>

#include "form/main_form.hpp"
#include "image/config_image.hpp"

namespace talverk::editor {

// The "Set Magnetic String" frame: enabled and required tracks, carriage return, the four on/off
// options and the track output order. Each handler writes its field as it changes; a required
// track that is not enabled, or a track chosen twice, is stored as chosen.
class TrackOptions {
  public:
    TrackOptions(form::MainForm& form, image::ConfigImage& image);
    TrackOptions(const TrackOptions&) = delete;
    TrackOptions& operator=(const TrackOptions&) = delete;

    // The last track chosen as "First", 0 until one is; a write puts it back into a blank "First".
    std::int16_t LastFirstTrack() const { return lastFirstTrack_; }

  private:
    void trackOrderChosen(std::size_t list);
    void applyTrackOrder(std::size_t list, int position);

    form::MainForm& form_;
    image::ConfigImage& image_;
    std::int16_t lastFirstTrack_ = 0;
    // Set while a track order change runs, so the run that "Second" starts in "Third" leaves the
    // default-order rule to the outer run.
    bool orderRunning_ = false;
};

}  // namespace talverk::editor
