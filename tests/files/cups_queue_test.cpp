// A listing printed through a real printer queue: a private print scheduler
// with a PDF printer queue, started for the test, and the PDF that the queue
// writes. Skipped where no such scheduler can be started.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <pwd.h>
#include <unistd.h>

#include "app/files/DataPrinting.h"
#include "app/files/FileCommands.h"
#include "app/shell/PrinterSetup.h"
#include "platform/Printer.h"
#include "tests/files/FilesFixture.h"
#include "tests/support/PdfTools.h"

namespace {

const char* const kPpd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
const char* const kQueue = "TelvyraPDF";

// Waits (events running) until done() holds or the deadline passes.
template <class F>
bool waitFor(F done, int ms) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > ms) return false;
    QCoreApplication::processEvents();
    QThread::msleep(50);
  }
  return true;
}

class CupsQueue : public FilesTest {
 protected:
  void TearDown() override {
    platform::setPrinterSetupResponder({});
    // The printer lets go of its queue before the scheduler stops.
    dropCurrentPrinter();
    if (scheduler_.state() != QProcess::NotRunning) {
      scheduler_.terminate();
      if (!scheduler_.waitForFinished(10000)) scheduler_.kill();
      scheduler_.waitForFinished(10000);
    }
    FilesTest::TearDown();
  }

  // Starts the scheduler on a socket of its own with a PDF queue; the
  // reason when it cannot.
  QString startScheduler() {
    if (geteuid() != 0)
      return "the PDF queue's backend runs only under a scheduler started as root";
    for (const char* tool : {"cupsd", "lpadmin"})
      if (QStandardPaths::findExecutable(tool, {"/usr/sbin", "/usr/bin", "/sbin"}).isEmpty())
        return QString("%1 is not installed (packages cups, printer-driver-cups-pdf)").arg(tool);
    if (!QFile::exists(kPpd)) return "the PDF printer driver is not installed";
    if (!dir_.isValid()) return "no temporary folder";
    const QString d = dir_.path();
    for (const char* sub : {"spool", "cache", "state", "log"}) QDir(d).mkpath(sub);
    socket_ = d + "/cups.sock";
    writeFile(d + "/cupsd.conf", "Listen " + socket_ +
                                     "\nLogLevel warn\nWebInterface No\n"
                                     "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                     "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                     "  </Limit>\n</Policy>\n");
    writeFile(d + "/cups-files.conf", "ServerRoot " + d + "\nRequestRoot " + d +
                                          "/spool\nCacheDir " + d + "/cache\nStateDir " + d +
                                          "/state\nErrorLog " + d + "/log/error_log\n" +
                                          "AccessLog " + d + "/log/access_log\nPageLog " + d +
                                          "/log/page_log\n" + "TempDir " + d + "/spool\n");
    scheduler_.start(QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/sbin"}),
                     {"-f", "-c", d + "/cupsd.conf", "-s", d + "/cups-files.conf"});
    if (!scheduler_.waitForStarted(10000)) return "the scheduler did not start";
    if (!waitFor([&] { return QFile::exists(socket_); }, 30000))
      return "the scheduler did not open its socket";
    QProcess admin;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("CUPS_SERVER", socket_);
    admin.setProcessEnvironment(env);
    admin.start(QStandardPaths::findExecutable("lpadmin", {"/usr/sbin", "/sbin"}),
                {"-p", kQueue, "-E", "-v", "cups-pdf:/", "-P", kPpd});
    if (!admin.waitForFinished(30000) || admin.exitCode() != 0)
      return "the PDF queue could not be added: " + QString::fromUtf8(admin.readAllStandardError());
    // Every later request of this process goes to this scheduler.
    qputenv("CUPS_SERVER", socket_.toUtf8());
    if (!QPrinterInfo::availablePrinterNames().contains(kQueue))
      return "this process already talks to another scheduler (run the test on its own)";
    return {};
  }

  static void writeFile(const QString& path, const QString& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
  }

  QTemporaryDir dir_;
  QString socket_;
  QProcess scheduler_;
};

TEST_F(CupsQueue, AListingThroughAPdfPrinterQueue) {
  const QString why = startScheduler();
  if (!why.isEmpty()) GTEST_SKIP() << "no printer queue here: " << why.toStdString();
  if (!testsupport::pdfToolsThere()) GTEST_SKIP() << "pdftotext and pdftoppm are not installed";

  // The queue writes into the PDF folder of the job's owner.
  const passwd* owner = getpwuid(geteuid());
  ASSERT_NE(owner, nullptr);
  const QString outDir = QString::fromLocal8Bit(owner->pw_dir) + "/PDF";
  const QString title = QStringLiteral("telvyra-queue-%1").arg(QCoreApplication::applicationPid());

  putChannel(0, 3, [](int i) { return 1.5f + static_cast<float>(i); });
  installFileServices();
  // The real list of queues: the queue is there, so no message.
  platform::setPrinterQueueProvider({});
  platform::setPrinterSetupResponder([&](QPrinter& printer) {
    printer.setPrinterName(kQueue);
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setDocName(title);
    printer.setPageSize(QPageSize(QPageSize::A4));
    return true;
  });
  testsupport::dialogs().onModal([](QDialog& dialog) {
    auto& box = dynamic_cast<frmSelectSaveCh&>(dialog);
    box.cmdOk_Click();
    return box.result();
  });
  QString label;
  testsupport::dialogs().onModal(runJobWindow(&label));
  mnuFilePrintDataSub();
  EXPECT_TRUE(testsupport::dialogs().boxes().empty());
  ASSERT_EQ(label, "Printing completed.");

  QString pdf;
  const bool written = waitFor(
      [&] {
        const QStringList found = QDir(outDir).entryList({title + "*.pdf"}, QDir::Files);
        if (found.isEmpty()) return false;
        pdf = outDir + "/" + found.first();
        return !testsupport::pdfText(pdf).isEmpty();
      },
      120000);
  ASSERT_TRUE(written) << "no PDF from the queue in " << outDir.toStdString();
  // The queue's PDF converter re-encodes the fonts, so the text is checked
  // by its lines and the ink on the page: the page number, the information
  // heading and line, the column header and three rows.
  const QString text = testsupport::pdfText(pdf);
  const QImage page = testsupport::pdfPage(pdf, 72);
  QFile::remove(pdf);
  QFile::remove(pdf + QStringLiteral("-page.png"));
  QStringList lines = text.split(QLatin1Char('\n'));
  lines.removeIf([](const QString& l) { return l.trimmed().isEmpty(); });
  EXPECT_EQ(lines.size(), 7) << text.toStdString();
  EXPECT_FALSE(text.contains(QLatin1Char('\f') + QStringLiteral("\n ")));
  ASSERT_FALSE(page.isNull());
  // Ink in points: the listing stands in the top left of the page, inside
  // the queue's margins.
  int ink = 0;
  for (int y = 0; y < 160 && y < page.height(); ++y)
    for (int x = 0; x < 300 && x < page.width(); ++x)
      if (qGray(page.pixel(x, y)) < 128) ++ink;
  EXPECT_GT(ink, 20);
}

}  // namespace
