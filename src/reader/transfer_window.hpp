#pragma once

namespace talverk::reader {

// What a transfer needs from the window that runs it.
class TransferWindow {
  public:
    virtual ~TransferWindow() = default;

    // The six command buttons, off while a frame is exchanged.
    virtual void DisableAllBtn() = 0;
    virtual void EnableAllBtn() = 0;
    // Shows the image in the controls after a read.
    virtual void ShowConfigImage() = 0;
    // Fold what the controls hold into the image before a write.
    virtual void PreWriteConsistency() = 0;
    virtual void ControlsToImage() = 0;
};

// For front ends without controls, such as the command line: the image goes out as it is.
class NoControls final : public TransferWindow {
  public:
    void DisableAllBtn() override {}
    void EnableAllBtn() override {}
    void ShowConfigImage() override {}
    void PreWriteConsistency() override {}
    void ControlsToImage() override {}
};

}  // namespace talverk::reader
