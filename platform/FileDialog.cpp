/*
 * Asks for file or folder names, either through an installed responder or through a QFileDialog
 * built from the request. The responder sits in one process-wide slot; while it is set, no dialog
 * is created and its result goes back unchanged. Otherwise the request becomes dialog settings,
 * exec blocks until the user is done, and the choice is read back into the result.
 */
#include "platform/FileDialog.h"

#include <QDir>
#include <QFileDialog>

#include "platform/Modal.h"

namespace platform {
namespace {
FileDialogResponder& responderStore() {
  static FileDialogResponder responder;
  return responder;
}
}  // namespace

FileDialogResult fileDialog(const FileDialogRequest& request) {
  if (responderStore()) return responderStore()(request);

  QFileDialog dialog(request.parent, request.title, request.folder, request.filter);
  // Split at the separator Qt itself uses, so that filterIndex counts from 0: in "A (*.a);;B
  // (*.b)" index 1 selects B.
  const QStringList filters = request.filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
  if (request.filterIndex >= 0 && request.filterIndex < filters.size())
    dialog.selectNameFilter(filters[request.filterIndex]);
  if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
  switch (request.kind) {
    case FileDialogRequest::Kind::Open:
      dialog.setFileMode(QFileDialog::ExistingFile);
      dialog.setAcceptMode(QFileDialog::AcceptOpen);
      break;
    case FileDialogRequest::Kind::OpenMany:
      dialog.setFileMode(QFileDialog::ExistingFiles);
      dialog.setAcceptMode(QFileDialog::AcceptOpen);
      break;
    case FileDialogRequest::Kind::Save:
      dialog.setFileMode(QFileDialog::AnyFile);
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      if (!request.confirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
      if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
      break;
    case FileDialogRequest::Kind::Folder:
      dialog.setFileMode(QFileDialog::Directory);
      dialog.setOption(QFileDialog::ShowDirsOnly);
      break;
  }
  FileDialogResult result;
  // Set before exec so that a cancelled dialog, or a selected filter not found in the list, still
  // returns the index asked for.
  result.filterIndex = request.filterIndex;
  if (dialog.exec() != QDialog::Accepted) return result;
  result.files = dialog.selectedFiles();
  const int chosen = filters.indexOf(dialog.selectedNameFilter());
  if (chosen >= 0) result.filterIndex = chosen;
  return result;
}

void setFileDialogResponder(FileDialogResponder responder) {
  responderStore() = std::move(responder);
}

}  // namespace platform
