// fusecell-sim merge: joins the results folders of the shards of one run into exactly the
// results the whole run gives in one go (summary.json and games.csv byte for byte, the pictures
// drawn from them, the logs of the failed games), after proving that the shards belong together.
#pragma once

#include "sim/ShardFile.h"

#include <string>
#include <vector>

struct MergeOptions {
    std::vector<std::string> shardFolders;
    std::string outDirectory;
    bool showHelp = false;
};

class SimMerge {
public:
    // The words after "merge": the shards' folders and --out DIR. False with `error` set.
    static bool parse(const std::vector<std::string>& arguments, MergeOptions& options,
                      std::string& error);
    static std::string helpText(const std::string& programName);
    // 0 when merged and every game reported; 1 when the shards are refused (damaged, of
    // different runs, one missing or given twice), a game failed or a file cannot be written.
    static int run(const MergeOptions& options);

private:
    struct Shard {
        std::string folder;
        ShardContents contents;
    };

    static bool readShard(const std::string& folder, Shard& shard, std::string& error);
    // The shard's own summary.json and games.csv are what its shard.json gives.
    static bool matchesItsResults(const Shard& shard, std::string& error);
    // Every shard of one run, each once; `shards` comes back in shard order.
    static bool formWholeRun(std::vector<Shard>& shards, std::string& error);
    static std::string firstDifference(const nlohmann::json& a, const nlohmann::json& b);
    static bool isAShardFolder(const std::vector<Shard>& shards, const std::string& out);
    static void copyFailedLogs(const Shard& shard, const std::string& out);
};
