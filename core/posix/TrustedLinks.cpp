#include "TrustedLinks.h"

#include "Failures.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <deque>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The kernel gives up after as many links, reporting a loop.
constexpr int MaxLinks = 40;

std::deque<std::string> ComponentsOf(const std::string &path)
{
    std::deque<std::string> components;
    for (size_t begin = 0, end; begin <= path.size(); begin = end + 1) {
        end = std::min(path.find('/', begin), path.size());
        std::string component = path.substr(begin, end - begin);
        if (!component.empty() && component != ".")
            components.push_back(std::move(component));
    }
    return components;
}

std::string Joined(std::string folder, const std::string &component)
{
    if (!folder.empty() && folder != "/")
        folder += '/';
    return folder += component;
}

std::string LinkTarget(const std::string &link)
{
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
    CheckStep(length < 0);
    target.resize(static_cast<size_t>(length));
    return target;
}

} // namespace

std::string FollowTrustedLinks(const std::string &name)
{
    // Walks the path one component at a time, the way the kernel resolves it, so that no link is
    // followed unseen: the part already walked holds no link.
    std::string walked = name.starts_with('/') ? "/" : "";
    std::deque<std::string> pending = ComponentsOf(name);
    int links = 0;
    while (!pending.empty()) {
        std::string next = Joined(walked, pending.front());
        pending.pop_front();
        struct stat st;
        if (::lstat(next.c_str(), &st) < 0 || !S_ISLNK(st.st_mode)) {
            // A missing component is left for the step that uses the path to report.
            walked = std::move(next);
            continue;
        }
        CheckCondition(st.st_uid != ::geteuid() && st.st_uid != 0, EACCES);
        CheckCondition(++links > MaxLinks, ELOOP);
        const std::string target = LinkTarget(next);
        if (target.starts_with('/'))
            walked.assign(1, '/');
        const std::deque<std::string> inserted = ComponentsOf(target);
        pending.insert(pending.begin(), inserted.begin(), inserted.end());
    }
    return walked.empty() ? "." : walked;
}
