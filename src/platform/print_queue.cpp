/*
 * Asks a CUPS print system, when the build has it, whether a queue can take jobs and what became
 * of the job a print made. PrintJobWatch is built before printing and notes the highest id among
 * the user's jobs on the queue. After then checks the thread's last CUPS error, looks for a newer
 * job and polls its state until it settles or waitMs runs out. Without CUPS, or when CUPS cannot
 * be asked, every call reports no fault.
 */
#include "platform/print_queue.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>

#include <algorithm>

#ifdef MARV_HAVE_CUPS
#include <cups/cups.h>
#endif

namespace platform {

#ifdef MARV_HAVE_CUPS

namespace {

// The queue's name without the instance.
QByteArray QueueName(const QString &printerName)
{
    // Keeps the part before the first '/': "office/duplex" gives "office", and a name without a
    // slash is kept whole.
    return printerName.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
}

QString Text(ipp_t *response, const char *name)
{
    // IPP_TAG_ZERO matches any value tag; only the first value is read.
    ipp_attribute_t *a = ippFindAttribute(response, name, IPP_TAG_ZERO);
    const char *s = a ? ippGetString(a, 0, nullptr) : nullptr;
    return s ? QString::fromUtf8(s).trimmed() : QString();
}

// The reasons the print system gives, without the ones that say nothing.
QString Reasons(ipp_t *response, const char *name)
{
    ipp_attribute_t *a = ippFindAttribute(response, name, IPP_TAG_KEYWORD);
    QStringList out;
    // Drops none, paused, processing-to-stop-point and job-* reasons: "media-empty-error, paused"
    // gives "media-empty-error".
    for (int i = 0; a && i < ippGetCount(a); ++i) {
        const QString r = QString::fromUtf8(ippGetString(a, i, nullptr));
        if (!r.isEmpty() && r != QLatin1String("none") && r != QLatin1String("paused")
            && !r.startsWith(QLatin1String("job-")) && r != QLatin1String("processing-to-stop-point"))
            out << r;
    }
    return out.join(QStringLiteral(", "));
}

// The words of a fault: the message, else the reasons.
QString Words(ipp_t *response, const char *message, const char *reasons)
{
    const QString m = Text(response, message);
    return m.isEmpty() ? Reasons(response, reasons) : m;
}

ipp_t *Ask(ipp_op_t op, const char *uriName, const QByteArray &path, int jobId = 0)
{
    ipp_t *request = ippNewRequest(op);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "%s",
                     path.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, uriName, nullptr, uri);
    if (jobId > 0)
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    // Statuses above IPP_STATUS_OK_CONFLICTING are errors: the response is freed and null is
    // returned, just as when no response came. The caller owns a non-null result and must
    // ippDelete it.
    if (response && ippGetStatusCode(response) > IPP_STATUS_OK_CONFLICTING) {
        ippDelete(response);
        return nullptr;
    }
    return response;
}

// The highest id among the user's jobs on queue; -1 when the jobs cannot be
// asked for.
int LastJob(const QByteArray &queue)
{
    cups_job_t *jobs = nullptr;
    // The 1 limits the list to the current user's jobs; CUPS_WHICHJOBS_ALL includes finished ones.
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.constData(), 1, CUPS_WHICHJOBS_ALL);
    if (n < 0)
        return -1;
    // Starts at 0, so a queue with no jobs of the user gives 0 rather than -1.
    int last = 0;
    for (int i = 0; i < n; ++i)
        last = std::max(last, jobs[i].id);
    cupsFreeJobs(n, jobs);
    return last;
}

QString LastErrorWords()
{
    const char *s = cupsLastErrorString();
    return s ? QString::fromUtf8(s).trimmed() : QString();
}

} // namespace

bool PrintSystemAsked()
{
    return true;
}

PrintQueueFault LookAtPrintQueue(const QString &printerName)
{
    const QByteArray queue = QueueName(printerName);
    if (queue.isEmpty())
        return {};
    ipp_t *r = Ask(IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", "/printers/" + queue);
    if (!r)
        return {};
    PrintQueueFault fault;
    ipp_attribute_t *accepting = ippFindAttribute(r, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    ipp_attribute_t *state = ippFindAttribute(r, "printer-state", IPP_TAG_ENUM);
    // Not accepting outranks stopped when both hold; Detail is filled only when one of them is
    // found.
    if (accepting && !ippGetBoolean(accepting, 0))
        fault.Why = PrintQueueFault::NotAccepting;
    else if (state && ippGetInteger(state, 0) == IPP_PSTATE_STOPPED)
        fault.Why = PrintQueueFault::Stopped;
    if (!fault.Ok())
        fault.Detail = Words(r, "printer-state-message", "printer-state-reasons");
    ippDelete(r);
    return fault;
}

PrintJobWatch::PrintJobWatch(const QString &printerName) : Queue(printerName)
{
    const QByteArray queue = QueueName(printerName);
    if (queue.isEmpty())
        return;
    // A failed listing gives -1, which leaves Asked false, so After reports no fault.
    LastJobBefore = LastJob(queue);
    Asked = LastJobBefore >= 0;
}

PrintQueueFault PrintJobWatch::After(int waitMs) const
{
    if (!Asked)
        return {};
    PrintQueueFault fault;
    // The print system's answer to the print handed to it last on this
    // thread.
    if (cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
        fault.Why = PrintQueueFault::Refused;
        fault.Detail = LastErrorWords();
        return fault;
    }
    const QByteArray queue = QueueName(Queue);
    const int job = LastJob(queue);
    // A job list that cannot be had gives no fault.
    if (job < 0)
        return {};
    // No new job and no refusal: one gone from the list at once (a print
    // system that keeps no history) was taken.
    if (job <= LastJobBefore)
        return {};
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        ipp_t *r = Ask(IPP_OP_GET_JOB_ATTRIBUTES, "printer-uri", "/printers/" + queue, job);
        if (!r)
            return {};
        ipp_attribute_t *stateAttr = ippFindAttribute(r, "job-state", IPP_TAG_ENUM);
        // A missing job-state reads as 0, which is neither a fault nor starting, so the loop ends
        // at once with no fault.
        const int state = stateAttr ? ippGetInteger(stateAttr, 0) : 0;
        switch (state) {
        case IPP_JSTATE_STOPPED:
            fault.Why = PrintQueueFault::JobStopped;
            break;
        case IPP_JSTATE_ABORTED:
            fault.Why = PrintQueueFault::JobAborted;
            break;
        case IPP_JSTATE_CANCELED:
            fault.Why = PrintQueueFault::JobCanceled;
            break;
        default:
            break;
        }
        if (!fault.Ok()) {
            fault.Detail = Text(r, "job-printer-state-message");
            if (fault.Detail.isEmpty())
                fault.Detail = Words(r, "job-state-message", "job-state-reasons");
        }
        ippDelete(r);
        // Done or held is taken; a job still starting or printing may yet
        // be stopped by the first step of its printing, for a moment.
        const bool starting = state == IPP_JSTATE_PENDING || state == IPP_JSTATE_PROCESSING;
        // Stops on a fault, on a settled state, or once waitMs has passed; a waitMs of 0 asks
        // once. Otherwise it polls again every 20 ms.
        if (!fault.Ok() || !starting || waited.elapsed() >= waitMs)
            return fault;
        QThread::msleep(20);
    }
}

void UsePrintServer(const QString &server)
{
    // An empty name passes null, which puts CUPS back on its default server; the temporary byte
    // array lives until the call returns.
    cupsSetServer(server.isEmpty() ? nullptr : server.toLocal8Bit().constData());
}

#else

bool PrintSystemAsked()
{
    // Without CUPS nothing is asked, and the functions below report no fault.
    return false;
}

PrintQueueFault LookAtPrintQueue(const QString &)
{
    return {};
}

PrintJobWatch::PrintJobWatch(const QString &printerName) : Queue(printerName) {}

PrintQueueFault PrintJobWatch::After(int) const
{
    return {};
}

void UsePrintServer(const QString &) {}

#endif

} // namespace platform
