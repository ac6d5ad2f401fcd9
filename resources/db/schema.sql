-- The tables of a new installation and the master rows a first run needs.
-- Column order is part of the file formats: positional inserts and the CSV
-- export and import rely on it, so columns are never reordered or added.

-- Trades, cash-balance settings (TRDCNT 0) and the two legs of a currency exchange (TRDCNT 9999).
CREATE TABLE TRD (
  SCRTYCOCD TEXT, -- securities company (SCRTYCO)
  CRNCYCD TEXT, -- currency (CRNCY); "1" yen
  TRDDT TEXT, -- trade date, YYYYMMDD
  TRDCNT INTEGER, -- number within company, currency and date: 0 balance setting, 1-9998 trade, 9999 exchange leg
  TRDKINDCD TEXT, -- trade kind (TRDKIND): "1x" buy side, "2x" sell side
  TRDKINDTXT TEXT, -- the broker file's own word for the kind, kept as imported
  BRANDCD TEXT, -- brand code (BRAND with CRNCYCD); NULL on rows without a security
  BRANDNM TEXT, -- copy of the brand name
  STOCKS REAL, -- number of shares traded
  UNITP REAL, -- unit price
  CNTRCTSUM REAL, -- contract amount, STOCKS times UNITP
  CHRG REAL, -- commission
  CHRGT REAL, -- consumption tax on the commission
  DLVRYSUM REAL, -- settlement amount: what moves the cash balance
  DLVRYDT TEXT, -- settlement date, YYYYMMDD
  KPKINDCD TEXT, -- custody account kind: "1" general, "5" specified
  KPKINDTXT TEXT, -- the broker file's own word for the account, kept as imported
  MEMO TEXT, -- note
  CASHBLNC REAL, -- cash balance of company and currency after this row; typed on TRDCNT 0, NULL until recalculated
  EXCHNGRATE REAL, -- rate of the currency to the yen at the trade (1 for the yen)
  CHNGSTOCKS REAL, -- shares after applied stock changes; NULL means STOCKS
  RSTSTOCKS REAL, -- buy row: shares of this parcel not yet sold
  GETCOST REAL, -- sell row: acquisition cost of the shares sold
  FGETDT TEXT, -- sell row: date of the first parcel it consumed
  TGETDT TEXT, -- sell row: date of the last parcel it consumed when later than FGETDT, else NULL
  STATCD TEXT, -- holdings state: "00" pending, "19" buy done, "21" parcel partly sold, "22" sold out, "29" sale done
  PRIMARY KEY (SCRTYCOCD, CRNCYCD, TRDDT, TRDCNT)
);

-- Current holdings, all securities companies together.
CREATE TABLE HVSTOCK (
  CRNCYCD TEXT, -- currency
  BRANDCD TEXT, -- brand
  RSTSTOCKS REAL, -- shares held (negative after selling more than held)
  GETUNITP REAL, -- moving-average acquisition unit price
  UPDDT TEXT, -- date of the last write, YYYYMMDD
  PRIMARY KEY (CRNCYCD, BRANDCD)
);

-- Daily asset snapshots in yen.
CREATE TABLE PRPTY (
  CALDT TEXT, -- snapshot date, YYYYMMDD
  CRNCYCD TEXT, -- "0": all currencies together, valued in yen
  CASHBLNC REAL, -- cash balances and dividends in yen
  STOCKVAL REAL, -- value of the holdings in yen
  EXCHNGRATE REAL, -- always 1
  PRIMARY KEY (CALDT, CRNCYCD)
);

-- Dividends received.
CREATE TABLE DVD (
  DLVRYDT TEXT, -- payment date, YYYYMMDD
  CRNCYCD TEXT, -- currency
  BRANDCD TEXT, -- brand
  BRANDNM TEXT, -- copy of the brand name
  STOCKS REAL, -- shares entitled
  UNITP REAL, -- dividend per share
  DVDSUM REAL, -- dividend, STOCKS times UNITP
  WHT REAL, -- withholding tax
  DLVRYSUM REAL, -- amount received, DVDSUM minus WHT
  EXCHNGRATE REAL, -- rate to the yen
  PRIMARY KEY (DLVRYDT, CRNCYCD, BRANDCD)
);

-- Registered stock changes: splits, consolidations, mergers, new codes or names.
CREATE TABLE STOCKCHNG (
  BASEDT TEXT, -- record date; applied once it is today or earlier
  CHNGDT TEXT, -- effective date, YYYYMMDD
  CHNGKINDCD TEXT, -- kind: "1" split, "2" consolidation, "3" merger
  CRNCYCD TEXT, -- currency
  BRANDCD TEXT, -- brand before the change
  BBRANDNM TEXT, -- brand name before
  BSTOCKS REAL, -- shares before (denominator of the ratio)
  ABRANDCD TEXT, -- brand code after; when set, the code is changed everywhere
  ABRANDNM TEXT, -- brand name after; when set, the name is changed
  ASTOCKS REAL, -- shares after (numerator of the ratio)
  CHNGUPDF TEXT, -- "0" not yet applied, "1" applied
  PRIMARY KEY (BASEDT, CHNGDT, CHNGKINDCD, CRNCYCD, BRANDCD)
);

-- Yearly realised gains and losses on share sales.
CREATE TABLE TGL (
  TGLYEAR TEXT, -- year, YYYY
  SELLSUM REAL, -- sale proceeds of the year
  GETCOST REAL, -- acquisition cost of the year's sales
  CHRG REAL, -- commissions
  CHRGT REAL, -- consumption tax on the commissions
  TGLSUM REAL, -- net gain of the year (negative: loss)
  GAIN REAL, -- gain left after absorbing earlier years' losses
  LOSS REAL, -- part of the year's loss used up by later years' gains
  PRIMARY KEY (TGLYEAR)
);

-- Dated prices; a row whose BRANDCD equals its CRNCYCD holds that currency's rate in LASTP.
CREATE TABLE STOCKP (
  TRDDT TEXT, -- price date, YYYYMMDD
  CRNCYCD TEXT, -- currency
  BRANDCD TEXT, -- brand, or the currency code itself on a rate row
  LASTP REAL, -- last price (the rate on a rate row)
  OPENP REAL, -- opening price
  HIGHP REAL, -- high
  LOWP REAL, -- low
  VOL REAL, -- volume
  EXCHNGRATE REAL, -- rate to the yen on that date
  PRIMARY KEY (TRDDT, CRNCYCD, BRANDCD)
);

-- The watch list with the last fetched quote; never exported or imported.
CREATE TABLE PTFLO (
  TRDDT TEXT, -- date of the quote, YYYYMMDD
  CRNCYCD TEXT, -- currency
  BRANDCD TEXT, -- brand
  TRDTM TEXT, -- time of the quote, HHMM; "9999" unknown
  LASTP REAL, -- last price
  OPENP REAL, -- opening price
  HIGHP REAL, -- high
  LOWP REAL, -- low
  VOL REAL, -- volume
  CHNGP REAL, -- change against the previous day, signed
  BIDP REAL, -- bid
  ASKP REAL, -- ask
  EXCHNGRATE REAL, -- rate to the yen
  SORTORD TEXT, -- position in the list, ordered as text
  UNIQUE (CRNCYCD, BRANDCD)
);

-- The one settings row; no key constraint, so any row a restore or an
-- import brings is accepted.
CREATE TABLE CFG (
  SETDT TEXT, -- date of the last save of the settings dialog
  CAPITAL REAL, -- capital in yen; 0: settings never made
  SELLORD TEXT, -- selling order: "1" first in first out, "2" chosen each time
  FITRYEAR TEXT, -- tax-return year; kept, not used
  CTTITRATE REAL, -- income-tax percent on gains from listed shares
  CTTPTRATE REAL, -- resident-tax percent on gains from listed shares
  CTTITRATEO REAL, -- income-tax percent on other share gains
  CTTPTRATEO REAL, -- resident-tax percent on other share gains
  DVDITRATE REAL, -- income-tax percent on dividends of listed shares
  DVDPTRATE REAL, -- resident-tax percent on dividends of listed shares
  DVDITRATEO REAL, -- income-tax percent on other dividends
  DVDPTRATEO REAL, -- resident-tax percent on other dividends
  DVDTCD TEXT, -- dividend taxation: "1" total taxation, "2" withholding only
  OVERTRDF TEXT, -- "1": trades in foreign currencies are recorded
  LOGF TEXT, -- "1": write the daily log
  BKUPDIR TEXT, -- folder of the automatic backups
  BKUPNUM REAL, -- number of automatic backup generations
  BKUPCNT REAL, -- last automatic backup generation written
  BKUPQUITF TEXT -- "1": back up the database folder when the program ends
);

-- Master: securities companies.
CREATE TABLE SCRTYCO (
  SCRTYCOCD TEXT, -- company code
  SCRTYCONM TEXT, -- company name; the broker import looks for its company by name
  SORTORD TEXT, -- list position, ordered as text, then the code
  PRIMARY KEY (SCRTYCOCD)
);

-- Master: currencies.
CREATE TABLE CRNCY (
  CRNCYCD TEXT, -- currency code; "1" yen, "2" US dollar
  CRNCYNM TEXT, -- name; the quote update picks rate pages by it
  CRNCYMARK TEXT, -- currency sign, only maintained
  SORTORD TEXT, -- list position, ordered as text, then the code
  PRIMARY KEY (CRNCYCD)
);

-- Master: trade kinds.
CREATE TABLE TRDKIND (
  TRDKINDCD TEXT, -- kind code: first digit "1" buy side, "2" sell side; "31"/"41" exchange legs
  TRDKINDNM TEXT, -- kind name
  CASHFLCTF TEXT, -- how the kind moves cash: "+" adds DLVRYSUM, "-" subtracts it, "0" none
  SORTORD TEXT, -- list position, ordered as text, then the code
  PRIMARY KEY (TRDKINDCD)
);

-- Master: brands, per currency.
CREATE TABLE BRAND (
  CRNCYCD TEXT, -- currency
  BRANDCD TEXT, -- brand code
  BRANDNM TEXT, -- brand name
  SORTORD TEXT, -- list position, ordered as text, then the code
  PRIMARY KEY (CRNCYCD, BRANDCD)
);

-- Commission brackets per company, currency and charge kind.
CREATE TABLE TRDCHRG (
  SCRTYCOCD TEXT, -- securities company
  CRNCYCD TEXT, -- currency
  CHRGKINDCD TEXT, -- bracket by "1" order amount, "2" day's amount, "3" number of shares
  CNT INTEGER, -- bracket number within company, currency and kind
  MINTRDP REAL, -- lower bound of the trade value, inclusive
  MAXTRDP REAL, -- upper bound of the trade value, inclusive
  CHRG REAL, -- commission of the bracket
  CHRGT REAL, -- consumption tax on it
  UNITCD TEXT, -- unit of CHRG and CHRGT: "1" amount, "2" percent
  BTRDP REAL, -- base trade value taken off before a percentage
  BCHRG REAL, -- base commission
  BCHRGT REAL, -- consumption tax on the base commission
  BUNITCD TEXT, -- unit of BCHRG and BCHRGT: "1" amount, "2" percent
  PRIMARY KEY (SCRTYCOCD, CRNCYCD, CHRGKINDCD, CNT)
);

-- CAPITAL 0 makes the first start offer the settings dialog.
INSERT INTO CFG VALUES (NULL, 0, '1', NULL, 15, 5, 15, 5, 15, 5, 15, 5, '2', '0', '0', NULL, 3, 0, '0');

INSERT INTO CRNCY VALUES ('1', '円', '¥', '1');
INSERT INTO CRNCY VALUES ('2', '米ドル', '$', '2');

INSERT INTO TRDKIND VALUES ('11', '買付', '-', '11');
INSERT INTO TRDKIND VALUES ('21', '売付', '+', '21');
INSERT INTO TRDKIND VALUES ('31', '為替受取', '+', '31');
INSERT INTO TRDKIND VALUES ('32', '入金', '+', '32');
INSERT INTO TRDKIND VALUES ('41', '為替支払', '-', '41');
INSERT INTO TRDKIND VALUES ('42', '出金', '-', '42');
