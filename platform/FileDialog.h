#pragma once
// The seam through which the program asks for a file or folder name.
// Production shows a QFileDialog; tests install a responder.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace platform {

struct FileDialogRequest {
  enum class Kind { Open, OpenMany, Save, Folder };
  Kind kind = Kind::Open;
  QString title;
  QString folder;       // starting folder
  QString fileName;     // proposed file name (save) or initial selection
  QString filter;       // Qt filter text: "Measurement file (*.rqb);;All files (*)"
  int filterIndex = 0;  // the filter chosen at the start
  bool confirmOverwrite = true;
  QString defaultSuffix;  // appended to a saved name typed without one ("rqb")
  QWidget* parent = nullptr;
};

struct FileDialogResult {
  QStringList files;    // empty when the dialog was cancelled
  int filterIndex = 0;  // the filter chosen at the end
  bool cancelled() const { return files.isEmpty(); }
};

FileDialogResult fileDialog(const FileDialogRequest& request);

using FileDialogResponder = std::function<FileDialogResult(const FileDialogRequest&)>;
void setFileDialogResponder(FileDialogResponder responder);

}  // namespace platform
