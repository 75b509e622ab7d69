/*
 * Keeps each thread's posted messages, input, cross-thread sends, quit flag and timers behind one
 * mutex, and wakes the owning thread through a condition variable and a signalled flag. Each post,
 * send, quit, explicit signal and newly added timer sets that flag through notify_locked. The
 * owning thread drains sends, posted messages, input, quit and due timers, and sleeps in
 * wait_until between rounds. A cross-thread send keeps a shared pointer to the sender's queue, so
 * answering it can wake the sender. A thread's queue is made on first use, and when the thread
 * exits it answers pending sends with 0 and refuses new ones.
 */
#include "platform/user/message_queue.h"

#include <algorithm>
#include <chrono>

#include "platform/user/messages.h"
#include "platform/user/window_table.h"

namespace kit::user {

bool passes_filter(const MSG& msg, HWND filter, UINT first, UINT last) {
    // A filter window accepts its own messages and those of its descendants.
    if (filter && msg.hwnd != filter && !is_descendant(filter, msg.hwnd)) return false;
    // Bounds of 0 and 0 mean no range filter; otherwise both ends are inclusive, so 0x100 to 0x100
    // accepts only that message.
    if (first == 0 && last == 0) return true;
    return msg.message >= first && msg.message <= last;
}

void MessageQueue::notify_locked() {
    // The flag is set under the lock, so a wake that comes before the owner starts waiting is not
    // lost: the wait predicate sees it and returns at once.
    signalled_ = true;
    wake_.notify_all();
}

void MessageQueue::post(const MSG& msg) {
    std::lock_guard lock(mutex_);
    posted_.push_back(msg);
    notify_locked();
}

void MessageQueue::post_input(const MSG& msg) {
    std::lock_guard lock(mutex_);
    input_.push_back(msg);
    notify_locked();
}

void MessageQueue::put_back_input(const MSG& msg) {
    std::lock_guard lock(mutex_);
    input_.push_front(msg);
    notify_locked();
}

void MessageQueue::post_quit(int code) {
    std::lock_guard lock(mutex_);
    quit_ = true;
    quit_code_ = code;
    notify_locked();
}

bool MessageQueue::send_from_other_thread(const std::shared_ptr<CrossThreadSend>& send) {
    std::lock_guard lock(mutex_);
    if (owner_ended_) return false;
    sends_.push_back(send);
    notify_locked();
    return true;
}

void MessageQueue::owner_ended() {
    std::deque<std::shared_ptr<CrossThreadSend>> unanswered;
    {
        std::lock_guard lock(mutex_);
        owner_ended_ = true;
        // Setting owner_ended_ and emptying sends_ in one locked step means no send can slip in
        // afterwards; the answers go out after unlocking, since each one locks the sender's queue.
        unanswered.swap(sends_);
    }
    for (const auto& send : unanswered) send->answer(0);
}

void CrossThreadSend::answer(LRESULT value) {
    // A second answer, such as the 0 given when handling ends, returns here and the first result
    // stands.
    if (done.load(std::memory_order_relaxed)) return;
    result = value;
    // The release store pairs with the sender's acquire load of done, so result is visible once
    // done reads true.
    done.store(true, std::memory_order_release);
    reply_to->signal();
}

void MessageQueue::signal() {
    std::lock_guard lock(mutex_);
    notify_locked();
}

std::shared_ptr<CrossThreadSend> MessageQueue::take_send() {
    std::lock_guard lock(mutex_);
    if (sends_.empty()) return nullptr;
    auto send = sends_.front();
    sends_.pop_front();
    return send;
}

static bool take_from(std::deque<MSG>& queue, MSG& out, HWND filter, UINT first, UINT last, bool remove) {
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (!passes_filter(*it, filter, first, last)) continue;
        out = *it;
        // With remove false the first match is only copied out, and a later call finds it again.
        if (remove) queue.erase(it);
        return true;
    }
    return false;
}

bool MessageQueue::take_posted(MSG& out, HWND filter, UINT first, UINT last, bool remove) {
    std::lock_guard lock(mutex_);
    return take_from(posted_, out, filter, first, last, remove);
}

bool MessageQueue::take_input(MSG& out, HWND filter, UINT first, UINT last, bool remove) {
    std::lock_guard lock(mutex_);
    return take_from(input_, out, filter, first, last, remove);
}

bool MessageQueue::has_pending_input() const {
    std::lock_guard lock(mutex_);
    return !input_.empty();
}

bool MessageQueue::take_quit(MSG& out, bool remove) {
    std::lock_guard lock(mutex_);
    if (!quit_) return false;
    // Quit is a flag rather than a queued message, so several post_quit calls report only the last
    // code.
    out = MSG{nullptr, WM_QUIT, WPARAM(quit_code_), 0, 0, {0, 0}};
    if (remove) quit_ = false;
    return true;
}

void MessageQueue::wait_until(std::uint64_t deadline_ms) {
    std::unique_lock lock(mutex_);
    if (deadline_ms == UINT64_MAX) {
        wake_.wait(lock, [&] { return signalled_; });
    } else {
        // The deadline counts milliseconds from steady_clock's epoch, so callers must take it from
        // that clock.
        auto deadline = std::chrono::steady_clock::time_point(std::chrono::milliseconds(deadline_ms));
        wake_.wait_until(lock, deadline, [&] { return signalled_; });
    }
    // Cleared after a timeout as well, so one signal ends one wait.
    signalled_ = false;
}

UINT_PTR MessageQueue::set_timer(HWND hwnd, UINT_PTR id, UINT interval_ms, TIMERPROC proc, std::uint64_t now) {
    std::lock_guard lock(mutex_);
    // A thread timer (no window) gets a fresh id; a window timer keeps the caller's.
    if (!hwnd) id = next_thread_timer_id_++;
    // The platform raises intervals below 10 ms to 10 ms.
    interval_ms = std::max<UINT>(interval_ms, 10);
    for (auto& t : timers_) {
        if (t.hwnd == hwnd && t.id == id) {
            // Setting an existing timer again restarts it from now: an interval of 5 at now 1000
            // becomes due at 1010.
            t = Timer{hwnd, id, interval_ms, now + interval_ms, proc};
            return id;
        }
    }
    timers_.push_back(Timer{hwnd, id, interval_ms, now + interval_ms, proc});
    // Only a new timer wakes the owner, whose current wait may run past this timer's due time.
    notify_locked();
    return id;
}

bool MessageQueue::kill_timer(HWND hwnd, UINT_PTR id) {
    std::lock_guard lock(mutex_);
    auto it =
        std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == timers_.end()) return false;
    timers_.erase(it);
    return true;
}

void MessageQueue::kill_timers_of(HWND hwnd) {
    std::lock_guard lock(mutex_);
    std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd; });
}

bool MessageQueue::take_due_timer(Timer& out, HWND filter, std::uint64_t now) {
    std::lock_guard lock(mutex_);
    Timer* best = nullptr;
    for (auto& t : timers_) {
        if (t.due_ms > now) continue;
        if (filter && t.hwnd != filter && !is_descendant(filter, t.hwnd)) continue;
        // Among timers due at 90 and 100 with now 120, the one due at 90 wins.
        if (!best || t.due_ms < best->due_ms) best = &t;
    }
    if (!best) return false;
    out = *best;
    // A late timer fires once, not once per missed interval.
    best->due_ms = now + best->interval_ms;
    return true;
}

std::uint64_t MessageQueue::next_timer_due() const {
    std::lock_guard lock(mutex_);
    std::uint64_t next = UINT64_MAX;
    for (const auto& t : timers_) next = std::min(next, t.due_ms);
    // UINT64_MAX when there are no timers.
    return next;
}

namespace {

// The calling thread's queue; when the thread ends, its windows can no longer
// answer, so senders waiting on them are released.
struct ThreadQueue {
    std::shared_ptr<MessageQueue> queue = std::make_shared<MessageQueue>();
    ~ThreadQueue() { queue->owner_ended(); }
};

}  // namespace

std::shared_ptr<MessageQueue> current_queue_shared() {
    // The holder's destructor runs when the thread exits, while the shared queue stays alive for
    // senders that still hold it as reply_to.
    thread_local ThreadQueue mine;
    return mine.queue;
}

MessageQueue& current_queue() {
    thread_local MessageQueue* queue = current_queue_shared().get();
    return *queue;
}

}  // namespace kit::user
