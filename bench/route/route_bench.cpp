// Reference Dijkstra over the same generated tables and pairs as the UI's
// route search, in two builds of the same algorithm and tie-break (open set
// ordered by cost, then by first-added sequence):
//   plain  std::priority_queue of (cost, sequence, node) tuples, fresh per search;
//   tuned  cost, sequence and node packed into one 64-bit key, a binary heap
//          whose storage is reused from search to search.
//
//   route_bench <ui/static/data> <pairs.txt> <avoid 0|1> <plain|tuned>
// pairs.txt: one "fromId toId expectedCost" per line.
// Prints each pair's search time in microseconds, one per line, in pair order;
// exits with 1 when any cost differs from the expected one.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <queue>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

struct Graph {
  std::vector<int> offsets;
  std::vector<int> targets;
  std::vector<std::uint8_t> lowSecurity;
  std::unordered_map<std::int64_t, int> indexById;
};

nlohmann::json readJson(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path);
  return nlohmann::json::parse(in);
}

Graph loadGraph(const std::string& dataDir) {
  Graph g;
  const auto systems = readJson(dataDir + "/systems.json");
  const auto links = readJson(dataDir + "/stargates.json");
  const int n = static_cast<int>(systems.size());
  g.lowSecurity.resize(n);
  for (int i = 0; i < n; ++i) {
    g.indexById[systems[i][0].get<std::int64_t>()] = i;
    g.lowSecurity[i] = systems[i][2].get<double>() < 0.5 ? 1 : 0;
  }
  std::vector<std::vector<int>> adjacency(n);
  for (std::size_t k = 0; k + 1 < links.size(); k += 2) {
    const auto from = g.indexById.find(links[k].get<std::int64_t>());
    const auto to = g.indexById.find(links[k + 1].get<std::int64_t>());
    if (from == g.indexById.end() || to == g.indexById.end()) continue;
    adjacency[from->second].push_back(to->second);
  }
  g.offsets.assign(n + 1, 0);
  for (int i = 0; i < n; ++i) {
    g.offsets[i + 1] = g.offsets[i] + static_cast<int>(adjacency[i].size());
    g.targets.insert(g.targets.end(), adjacency[i].begin(), adjacency[i].end());
  }
  return g;
}

constexpr int kUnreached = std::numeric_limits<int>::max();

// Returns the cost of the cheapest route, or -1 when there is none.
int shortestCost(const Graph& g, int start, int goal, bool avoid, std::vector<int>& dist, std::vector<int>& seq,
                 std::vector<int>& pred, std::vector<std::uint8_t>& closed) {
  std::fill(dist.begin(), dist.end(), kUnreached);
  std::fill(closed.begin(), closed.end(), 0);
  using Entry = std::tuple<int, int, int>;  // cost, sequence, node
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  int nextSeq = 0;
  dist[start] = 0;
  seq[start] = nextSeq++;
  pred[start] = -1;
  open.emplace(0, seq[start], start);
  const int lowStep = avoid ? 12 : 1;
  while (!open.empty()) {
    const auto [cost, s, node] = open.top();
    open.pop();
    if (closed[node] || cost != dist[node]) continue;
    closed[node] = 1;
    if (node == goal) break;
    for (int k = g.offsets[node]; k < g.offsets[node + 1]; ++k) {
      const int next = g.targets[k];
      const int candidate = cost + (g.lowSecurity[next] ? lowStep : 1);
      if (candidate >= dist[next]) continue;
      if (dist[next] == kUnreached) seq[next] = nextSeq++;
      dist[next] = candidate;
      pred[next] = node;
      open.emplace(candidate, seq[next], next);
    }
  }
  return dist[goal] == kUnreached ? -1 : dist[goal];
}

// Key layout, high to low: cost (22 bits), sequence (21 bits), node (21 bits).
// Ordering keys orders by (cost, sequence); the node rides along.
constexpr int kKeyFieldBits = 21;
constexpr std::uint64_t kKeyFieldMask = (std::uint64_t{1} << kKeyFieldBits) - 1;

std::uint64_t packKey(int cost, int sequence, int node) {
  return (static_cast<std::uint64_t>(cost) << (2 * kKeyFieldBits)) |
         (static_cast<std::uint64_t>(sequence) << kKeyFieldBits) | static_cast<std::uint64_t>(node);
}

// Same search and answers as shortestCost; `heap` keeps its capacity between calls.
int tunedShortestCost(const Graph& g, int start, int goal, bool avoid, std::vector<int>& dist, std::vector<int>& seq,
                      std::vector<int>& pred, std::vector<std::uint8_t>& closed, std::vector<std::uint64_t>& heap) {
  std::fill(dist.begin(), dist.end(), kUnreached);
  std::fill(closed.begin(), closed.end(), 0);
  heap.clear();
  const auto later = std::greater<std::uint64_t>();
  int nextSeq = 0;
  dist[start] = 0;
  seq[start] = nextSeq++;
  pred[start] = -1;
  heap.push_back(packKey(0, seq[start], start));
  const int lowStep = avoid ? 12 : 1;
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), later);
    const std::uint64_t key = heap.back();
    heap.pop_back();
    const int node = static_cast<int>(key & kKeyFieldMask);
    const int cost = static_cast<int>(key >> (2 * kKeyFieldBits));
    if (closed[node] || cost != dist[node]) continue;
    closed[node] = 1;
    if (node == goal) break;
    for (int k = g.offsets[node]; k < g.offsets[node + 1]; ++k) {
      const int next = g.targets[k];
      const int candidate = cost + (g.lowSecurity[next] ? lowStep : 1);
      if (candidate >= dist[next]) continue;
      if (dist[next] == kUnreached) seq[next] = nextSeq++;
      dist[next] = candidate;
      pred[next] = node;
      heap.push_back(packKey(candidate, seq[next], next));
      std::push_heap(heap.begin(), heap.end(), later);
    }
  }
  return dist[goal] == kUnreached ? -1 : dist[goal];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 || (std::string(argv[4]) != "plain" && std::string(argv[4]) != "tuned")) {
    std::cerr << "usage: route_bench <data dir> <pairs file> <avoid 0|1> <plain|tuned>\n";
    return 2;
  }
  try {
    const Graph g = loadGraph(argv[1]);
    const bool avoid = std::string(argv[3]) == "1";
    const bool tuned = std::string(argv[4]) == "tuned";
    std::ifstream pairsIn(argv[2]);
    std::vector<std::tuple<int, int, int>> pairs;
    std::int64_t from = 0;
    std::int64_t to = 0;
    int expected = 0;
    while (pairsIn >> from >> to >> expected) pairs.emplace_back(g.indexById.at(from), g.indexById.at(to), expected);

    const std::size_t n = g.lowSecurity.size();
    if (n > kKeyFieldMask) throw std::runtime_error("too many systems for the packed heap key");
    std::vector<int> dist(n), seq(n), pred(n);
    std::vector<std::uint8_t> closed(n);
    std::vector<std::uint64_t> heap;
    const auto search = [&](int a, int b) {
      return tuned ? tunedShortestCost(g, a, b, avoid, dist, seq, pred, closed, heap)
                   : shortestCost(g, a, b, avoid, dist, seq, pred, closed);
    };
    volatile int sink = 0;
    for (std::size_t i = 0; i < std::min<std::size_t>(pairs.size(), 1000); ++i) {
      sink = sink + search(std::get<0>(pairs[i]), std::get<1>(pairs[i]));
    }
    std::vector<double> micros;
    micros.reserve(pairs.size());
    int mismatches = 0;
    for (const auto& [a, b, want] : pairs) {
      const auto t0 = std::chrono::steady_clock::now();
      const int cost = search(a, b);
      const auto t1 = std::chrono::steady_clock::now();
      micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      if (cost != want) ++mismatches;
    }
    for (const double us : micros) std::cout << us << '\n';
    if (mismatches != 0) std::cerr << "route_bench: " << mismatches << " costs differ from the UI's\n";
    return mismatches == 0 ? 0 : 1;
  } catch (const std::exception& error) {
    std::cerr << "route_bench: " << error.what() << '\n';
    return 1;
  }
}
