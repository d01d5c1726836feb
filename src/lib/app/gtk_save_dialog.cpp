#include "app/gtk_save_dialog.h"

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace orvella::app {
namespace {

using Chosen = std::function<void(std::optional<std::string>)>;

class GtkSaveDialog final : public SaveFileDialog {
 public:
  explicit GtkSaveDialog(GtkApplication* application) : application_(application) {}

  void choose(const std::string& suggestedName, Chosen chosen) override {
    GtkWindow* parent = gtk_application_get_active_window(application_);
    GtkFileChooserNative* dialog =
        gtk_file_chooser_native_new("Save as CSV", parent, GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    gtk_file_chooser_set_current_name(chooser, suggestedName.c_str());
    GtkFileFilter* csv = gtk_file_filter_new();
    gtk_file_filter_set_name(csv, "CSV files");
    gtk_file_filter_add_pattern(csv, "*.csv");
    gtk_file_chooser_add_filter(chooser, csv);
    g_signal_connect(dialog, "response", G_CALLBACK(onResponse), new Chosen(std::move(chosen)));
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
  }

 private:
  static void onResponse(GtkNativeDialog* dialog, gint response, gpointer data) {
    std::unique_ptr<Chosen> chosen(static_cast<Chosen*>(data));
    std::optional<std::string> path;
    if (response == GTK_RESPONSE_ACCEPT) {
      if (gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
        path = name;
        g_free(name);
      }
    }
    g_object_unref(dialog);
    (*chosen)(std::move(path));
  }

  GtkApplication* application_;
};

// The automated tests' answer, read once at start from the environment.
class TestAnswerDialog final : public SaveFileDialog {
 public:
  explicit TestAnswerDialog(std::string answer) : answer_(std::move(answer)) {}

  void choose(const std::string&, Chosen chosen) override {
    // Answered on a later turn of the loop, as a real dialog would be.
    auto* call = new std::pair<Chosen, std::optional<std::string>>(
        std::move(chosen), answer_.empty() ? std::nullopt : std::optional<std::string>(answer_));
    g_idle_add_once(
        [](gpointer data) {
          std::unique_ptr<std::pair<Chosen, std::optional<std::string>>> owned(
              static_cast<std::pair<Chosen, std::optional<std::string>>*>(data));
          owned->first(std::move(owned->second));
        },
        call);
  }

 private:
  std::string answer_;
};

}  // namespace

std::unique_ptr<SaveFileDialog> makeSaveDialog(GtkApplication* application, bool automation) {
  if (automation) {
    if (const char* answer = std::getenv("ORVELLA_TEST_SAVE_FILE")) return std::make_unique<TestAnswerDialog>(answer);
  }
  return std::make_unique<GtkSaveDialog>(application);
}

}  // namespace orvella::app
