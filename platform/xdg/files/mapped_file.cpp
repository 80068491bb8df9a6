#include "platform/xdg/files/mapped_file.h"

#include "platform/xdg/files/descriptor.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace orvane::xdg {
namespace {

// Where each mapping lies, for the handler: [start, end) in whole pages, start 0 where the
// slot is free. Written only outside the handler, read only in it; end is set before start.
struct Slot {
    std::atomic<std::uintptr_t> start{0};
    std::atomic<std::uintptr_t> end{0};
};
std::array<Slot, maxMappedFiles> slots;
struct sigaction previousHandling {};
std::uintptr_t pageSize = 0;

// A fault on a page of a mapping that the file no longer holds: zeros take the place of that
// page and of every later one of the mapping, and the faulting read is retried on them.
void replaceVanishedPages(int signal, siginfo_t* info, void* /*context*/) {
    // A positive code is a fault raised by the kernel; others were sent by a program.
    const bool fault = info != nullptr && info->si_code > 0;
    if (fault) {
        const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
        for (const Slot& slot : slots) {
            const std::uintptr_t start = slot.start.load(std::memory_order_acquire);
            const std::uintptr_t end = slot.end.load(std::memory_order_acquire);
            if (start == 0 || address < start || address >= end) {
                continue;
            }
            // The start of the mapping is page-aligned, so the fault's page is found from it.
            const std::uintptr_t intoPage = (address - start) % pageSize;
            void* page = static_cast<char*>(info->si_addr) - intoPage;
            if (::mmap(page, end - (address - intoPage), PROT_READ,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
                return;
            }
        }
    }
    // Not one of ours: as if this handler were not there. A fault recurs on return and meets
    // the previous handling; a signal that was sent is sent again.
    ::sigaction(SIGBUS, &previousHandling, nullptr);
    if (!fault) {
        ::raise(signal);
    }
}

bool installHandler() {
    pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    struct sigaction handling {};
    handling.sa_sigaction = replaceVanishedPages;
    handling.sa_flags = SA_SIGINFO;
    sigemptyset(&handling.sa_mask);
    return ::sigaction(SIGBUS, &handling, &previousHandling) == 0;
}

// Installed once, on the first mapping: without it a file that shrinks would kill the query,
// so nothing is mapped.
bool handlerInstalled() {
    static const bool handled = installHandler();
    return handled;
}

Slot* claimSlot(const void* data, std::size_t size) {
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    for (Slot& slot : slots) {
        if (slot.start.load(std::memory_order_relaxed) == 0) {
            slot.end.store(start + (size + pageSize - 1) / pageSize * pageSize,
                           std::memory_order_release);
            slot.start.store(start, std::memory_order_release);
            return &slot;
        }
    }
    return nullptr;
}

void freeSlot(const void* data) {
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    for (Slot& slot : slots) {
        if (slot.start.load(std::memory_order_relaxed) == start) {
            slot.start.store(0, std::memory_order_release);
            return;
        }
    }
}

} // namespace

std::optional<MappedFile> MappedFile::open(const std::string& path, std::size_t maxSize) {
    const Descriptor file(::open(path.c_str(), readOnlyOpenFlags));
    if (file.get() < 0) {
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    if (info.st_size < 0 || static_cast<std::size_t>(info.st_size) > maxSize) {
        return std::nullopt;
    }
    return map(file.get(), info);
}

std::optional<MappedFile> MappedFile::map(int descriptor, const struct stat& info) {
    if (!handlerInstalled() || info.st_size < 0) {
        return std::nullopt;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    if (size == 0) {
        return MappedFile(nullptr, 0, info.st_dev, info.st_ino);
    }
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
    if (data == MAP_FAILED) {
        // A file that cannot be mapped for what it is counts as absent; one that cannot be
        // mapped for want of address space is the query running out of memory.
        if (errno == ENOMEM) {
            throw std::bad_alloc();
        }
        return std::nullopt;
    }
    if (claimSlot(data, size) == nullptr) {
        ::munmap(data, size);
        return std::nullopt;
    }
    return MappedFile(static_cast<const std::byte*>(data), size, info.st_dev, info.st_ino);
}

void MappedFile::release() {
    if (data_ != nullptr) {
        freeSlot(data_);
        ::munmap(const_cast<std::byte*>(data_), size_);
    }
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      device_(other.device_), inode_(other.inode_) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        device_ = other.device_;
        inode_ = other.inode_;
    }
    return *this;
}

MappedFile::~MappedFile() {
    release();
}

} // namespace orvane::xdg
