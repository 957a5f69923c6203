#pragma once

class PlayerProfile;
class ProfileOwner;

// The player's stars against every star the campaign holds. A normal level
// counts the best of its easy, normal and hard results, a hardcore level its
// own, each at most three, so the tally never passes the whole. Episodes
// count from the first up to the first the setup sheet lacks, as the
// campaign's total of levels does.
struct CampaignStars {
  int earned = 0;
  int possible = 0;
};

CampaignStars CountCampaignStars(PlayerProfile& profile, ProfileOwner& campaign);
