#pragma once

#include <algorithm>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/connect_key_boxes.hpp"
#include "editor/file_chooser.hpp"
#include "editor/form_key_texts.hpp"
#include "editor/message_box.hpp"
#include "editor/settings_editor.hpp"
#include "editor/setup_window.hpp"
#include "editor/string_editing.hpp"
#include "emulator/simulated_controller.hpp"
#include "events/virtual_clock_pump.hpp"
#include "form/fill_control_lists.hpp"
#include "form/main_form.hpp"
#include "image/config_image.hpp"
#include "image/default_image.hpp"
#include "keys/key_sequences.hpp"
#include "keys/sequence_capture.hpp"
#include "keys/single_key_fields.hpp"

namespace talverk::editor::fakes {

// The window's model with its string editing and key boxes wired, as after start-up step 3.
struct WindowHarness {
    WindowHarness() {
        ConnectKeyBoxes(form, capture, singleKeys, stringEditing);
        form::FillControlLists(form);
    }

    form::MainForm form;
    image::ConfigImage image{};
    FormKeyTexts texts{form};
    keys::KeySequences sequences{image, texts};
    keys::SequenceCapture capture{sequences};
    keys::SingleKeyFields singleKeys{sequences, image, texts};
    StringEditing stringEditing{form, sequences};
};

// Every editing control wired to the image, the lists filled and `shown` shown, with the Status
// panel cleared afterwards.
struct EditorHarness {
    explicit EditorHarness(const image::ConfigImage& shown = image::FactoryImage()) {
        form::FillControlLists(form);
        show(shown);
    }

    void show(const image::ConfigImage& shown) {
        image = shown;
        editor.ShowConfigImage();
        form.StatusBar.ShowStatus({});
    }

    form::MainForm form;
    image::ConfigImage image{};
    events::VirtualClockPump pump;
    SettingsEditor editor{form, image, pump};
};

// File dialogs that give the answers queued for them, in order; an empty queue cancels.
class ScriptedFileChooser final : public FileChooser {
  public:
    std::deque<std::filesystem::path> answers;
    std::vector<std::string> filters;

    std::optional<std::filesystem::path> chooseFileToOpen(std::string_view filter) override {
        return answer(filter);
    }
    std::optional<std::filesystem::path> chooseFileToSave(std::string_view filter) override {
        return answer(filter);
    }

  private:
    std::optional<std::filesystem::path> answer(std::string_view filter) {
        filters.emplace_back(filter);
        if (answers.empty()) {
            return std::nullopt;
        }
        std::filesystem::path chosen = answers.front();
        answers.pop_front();
        return chosen;
    }
};

class RecordingMessageBox final : public MessageBox {
  public:
    std::vector<std::string> shown;

    void showMessage(std::string_view text) override { shown.emplace_back(text); }
};

using emulator::EepromOf;

// The whole window on the virtual clock with the simulated reader on the keyboard line, started
// up; a technician's session is clicks and keys on `form`, files through `files`.
struct SessionHarness {
    explicit SessionHarness(const image::ConfigImage& inReader = image::FactoryImage(),
                            emulator::SimulatedFaults faults = {})
        : controller(EepromOf(inReader)) {
        controller.setFaults(std::move(faults));
        window.StartUp();
    }

    void loadFile(const std::filesystem::path& path) {
        files.answers.push_back(path);
        form.OpenFileCmdBtn.click();
    }
    void saveFile(const std::filesystem::path& path) {
        files.answers.push_back(path);
        form.SaveFileCmdBtn.click();
    }

    events::VirtualClockPump pump;
    emulator::SimulatedController controller;
    ScriptedFileChooser files;
    RecordingMessageBox messages;
    SetupWindow window{controller, pump, files, messages};
    form::MainForm& form = window.form();
    image::ConfigImage& image = window.image();
};

}  // namespace talverk::editor::fakes
