// The download page of the product's installation files; the year of the
// edition wanted is appended to it.
#pragma once

const char DownloadPage[] = "https://www.ranoslov.cz/download/hesla.php?prog=Ranoslov&year=";
