-- What a new PostgreSQL database holds besides its tables: the text collation and the
-- functions the T-SQL dialect calls where PostgreSQL has no function of the same meaning.
-- Run once by the creation code, before the schema.

-- Letter case ignored in every alphabet, accents counted; with bpchar, trailing blanks ignored.
CREATE COLLATION tsql_nocase (provider = icu, locale = 'und-u-ks-level2', deterministic = false);

-- Columns that keep trailing blanks (log-in numbers and card codes) compare their letters
-- folded to lower case and every other character exactly: the collation above would ignore
-- control characters, so a code with an Escape inside would find the code without it.
CREATE EXTENSION IF NOT EXISTS citext;

-- A text that must wholly be a number (blanks at the ends allowed; empty is 0).
CREATE FUNCTION tsql_number(s text) RETURNS numeric LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF s IS NULL THEN RETURN NULL; END IF;
  IF btrim(s) = '' THEN RETURN 0; END IF;
  IF (btrim(s) COLLATE "C") !~ '^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?$' THEN
    RAISE EXCEPTION USING ERRCODE = '22018',
      MESSAGE = 'Conversion failed when converting the varchar value ''' || s || ''' to data type int.';
  END IF;
  RETURN btrim(s)::numeric;
END $$;
-- + whose operand types are known only when the statement runs: texts concatenate, numbers
-- add, a date-time plus a number adds days, a text meeting a number becomes that number.
CREATE FUNCTION tsql_add(a bigint, b bigint) RETURNS bigint LANGUAGE sql IMMUTABLE AS $$ SELECT a + b $$;
CREATE FUNCTION tsql_add(a integer, b integer) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT a + b $$;
CREATE FUNCTION tsql_add(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT a + b $$;
CREATE FUNCTION tsql_add(a double precision, b double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS $$ SELECT a + b $$;
CREATE FUNCTION tsql_add(a text, b text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT a || b $$;
CREATE FUNCTION tsql_add(a text, b bigint) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT tsql_number(a) + b $$;
CREATE FUNCTION tsql_add(a bigint, b text) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT a + tsql_number(b) $$;
CREATE FUNCTION tsql_add(a text, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT tsql_number(a) + b $$;
CREATE FUNCTION tsql_add(a numeric, b text) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT a + tsql_number(b) $$;
CREATE FUNCTION tsql_add(a timestamp, b double precision) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$ SELECT a + b * interval '1 day' $$;
CREATE FUNCTION tsql_add(a double precision, b timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$ SELECT b + a * interval '1 day' $$;
CREATE FUNCTION tsql_sub(a bigint, b bigint) RETURNS bigint LANGUAGE sql IMMUTABLE AS $$ SELECT a - b $$;
CREATE FUNCTION tsql_sub(a integer, b integer) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT a - b $$;
CREATE FUNCTION tsql_sub(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT a - b $$;
CREATE FUNCTION tsql_sub(a double precision, b double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS $$ SELECT a - b $$;
CREATE FUNCTION tsql_sub(a timestamp, b double precision) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$ SELECT a - b * interval '1 day' $$;
CREATE FUNCTION tsql_sub(a timestamp, b timestamp) RETURNS double precision LANGUAGE sql IMMUTABLE AS $$ SELECT extract(epoch FROM a - b) / 86400 $$;

CREATE FUNCTION tsql_int(s text) RETURNS bigint LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF s IS NULL THEN RETURN NULL; END IF;
  IF btrim(s) = '' THEN RETURN 0; END IF;
  IF (btrim(s) COLLATE "C") !~ '^[+-]?[0-9]+$' THEN
    RAISE EXCEPTION USING ERRCODE = '22018',
      MESSAGE = 'Conversion failed when converting the varchar value ''' || s || ''' to data type int.';
  END IF;
  RETURN btrim(s)::bigint;
END $$;
CREATE FUNCTION tsql_int(n numeric) RETURNS bigint LANGUAGE sql IMMUTABLE AS $$ SELECT trunc(n)::bigint $$;
CREATE FUNCTION tsql_int(n double precision) RETURNS bigint LANGUAGE sql IMMUTABLE AS $$ SELECT trunc(n)::bigint $$;
CREATE FUNCTION tsql_int(n bigint) RETURNS bigint LANGUAGE sql IMMUTABLE AS $$ SELECT n $$;
CREATE FUNCTION tsql_money(s text) RETURNS numeric LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF s IS NULL THEN RETURN NULL; END IF;
  IF btrim(s) = '' THEN RETURN 0; END IF;
  IF (btrim(s) COLLATE "C") !~ '^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)$' THEN
    RAISE EXCEPTION USING ERRCODE = '22018',
      MESSAGE = 'Cannot convert a char value to money. The char value has incorrect syntax.';
  END IF;
  RETURN round(btrim(s)::numeric, 4);
END $$;
CREATE FUNCTION tsql_money(n numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT round(n, 4) $$;
CREATE FUNCTION tsql_money(n double precision) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT round(n::numeric, 4) $$;
CREATE FUNCTION tsql_float(s text) RETURNS double precision LANGUAGE sql IMMUTABLE AS $$ SELECT tsql_number(s)::double precision $$;
CREATE FUNCTION tsql_float(n double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS $$ SELECT n $$;
CREATE FUNCTION tsql_bit(s text) RETURNS smallint LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN s IS NULL THEN NULL WHEN lower(btrim(s)) = 'true' THEN 1 WHEN lower(btrim(s)) = 'false' THEN 0
              WHEN tsql_number(s) <> 0 THEN 1 ELSE 0 END::smallint $$;
CREATE FUNCTION tsql_bit(n double precision) RETURNS smallint LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN n IS NULL THEN NULL WHEN n <> 0 THEN 1 ELSE 0 END::smallint $$;
CREATE FUNCTION tsql_datetime(s text) RETURNS timestamp(0) LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF s IS NULL THEN RETURN NULL; END IF;
  RETURN btrim(s)::timestamp(0);
EXCEPTION WHEN others THEN
  RAISE EXCEPTION USING ERRCODE = '22007', MESSAGE = 'Conversion failed when converting date and/or time from character string.';
END $$;
CREATE FUNCTION tsql_datetime(t timestamp) RETURNS timestamp(0) LANGUAGE sql IMMUTABLE AS $$ SELECT t::timestamp(0) $$;
-- Texts of numbers as the client shows them: no trailing zeros.
CREATE FUNCTION tsql_text(n numeric) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN n IS NULL THEN NULL WHEN n = trunc(n) THEN trunc(n)::text ELSE rtrim(n::text, '0') END $$;
CREATE FUNCTION tsql_text(n double precision) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT n::text $$;
CREATE FUNCTION tsql_text(t timestamp) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT to_char(t, 'YYYY-MM-DD HH24:MI:SS') $$;
CREATE FUNCTION tsql_text(s text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT s $$;
CREATE FUNCTION tsql_convert_text(t timestamp, style integer) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT to_char(t, CASE style WHEN 103 THEN 'DD/MM/YYYY' WHEN 3 THEN 'DD/MM/YY' WHEN 112 THEN 'YYYYMMDD'
                               WHEN 23 THEN 'YYYY-MM-DD' WHEN 108 THEN 'HH24:MI:SS' WHEN 8 THEN 'HH24:MI:SS'
                               ELSE 'YYYY-MM-DD HH24:MI:SS' END) $$;
CREATE FUNCTION tsql_convert_text(s text, style integer) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  RETURN tsql_convert_text(s::timestamp, style);
EXCEPTION WHEN others THEN
  RETURN s;
END $$;
CREATE FUNCTION tsql_convert_text(n numeric, style integer) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT tsql_text(n) $$;

-- Date parts: SQL Server's words, weekday with Sunday = 1; DATEDIFF counts the boundaries crossed.
CREATE FUNCTION tsql_datepart(part text, t timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE part
    WHEN 'year' THEN extract(year FROM t) WHEN 'quarter' THEN extract(quarter FROM t)
    WHEN 'month' THEN extract(month FROM t) WHEN 'dayofyear' THEN extract(doy FROM t)
    WHEN 'day' THEN extract(day FROM t) WHEN 'week' THEN (extract(doy FROM t)::integer + extract(dow FROM date_trunc('year', t))::integer + 6) / 7
    WHEN 'weekday' THEN extract(dow FROM t) + 1 WHEN 'hour' THEN extract(hour FROM t)
    WHEN 'minute' THEN extract(minute FROM t) WHEN 'second' THEN floor(extract(second FROM t))
    WHEN 'millisecond' THEN 0 ELSE NULL END::integer $$;
CREATE FUNCTION tsql_datename(part text, t timestamp) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE part WHEN 'month' THEN to_char(t, 'FMMonth') WHEN 'weekday' THEN to_char(t, 'FMDay')
                   ELSE tsql_datepart(part, t)::text END $$;
CREATE FUNCTION tsql_dateadd(part text, n double precision, t timestamp) RETURNS timestamp(0) LANGUAGE sql IMMUTABLE AS $$
  SELECT (t + trunc(n) * CASE part
    WHEN 'year' THEN interval '1 year' WHEN 'quarter' THEN interval '3 months' WHEN 'month' THEN interval '1 month'
    WHEN 'week' THEN interval '7 days' WHEN 'hour' THEN interval '1 hour' WHEN 'minute' THEN interval '1 minute'
    WHEN 'second' THEN interval '1 second' ELSE interval '1 day' END)::timestamp(0) $$;
CREATE FUNCTION tsql_datediff(part text, a timestamp, b timestamp) RETURNS bigint LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE part
    WHEN 'year' THEN extract(year FROM b) - extract(year FROM a)
    WHEN 'quarter' THEN (extract(year FROM b) * 4 + extract(quarter FROM b)) - (extract(year FROM a) * 4 + extract(quarter FROM a))
    WHEN 'month' THEN (extract(year FROM b) * 12 + extract(month FROM b)) - (extract(year FROM a) * 12 + extract(month FROM a))
    WHEN 'week' THEN ((b::date - extract(dow FROM b)::integer) - (a::date - extract(dow FROM a)::integer)) / 7
    WHEN 'hour' THEN (extract(epoch FROM date_trunc('hour', b)) - extract(epoch FROM date_trunc('hour', a))) / 3600
    WHEN 'minute' THEN (extract(epoch FROM date_trunc('minute', b)) - extract(epoch FROM date_trunc('minute', a))) / 60
    WHEN 'second' THEN extract(epoch FROM date_trunc('second', b)) - extract(epoch FROM date_trunc('second', a))
    ELSE b::date - a::date END::bigint $$;

-- CHARINDEX ignores letter case as text comparisons do.
CREATE FUNCTION tsql_charindex(needle text, hay text, start bigint DEFAULT 1) RETURNS bigint LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN needle IS NULL OR hay IS NULL THEN NULL
              WHEN strpos(lower(substr(hay COLLATE "und-x-icu", greatest(start, 1)::integer)), lower(needle COLLATE "und-x-icu")) = 0 THEN 0
              ELSE strpos(lower(substr(hay COLLATE "und-x-icu", greatest(start, 1)::integer)), lower(needle COLLATE "und-x-icu"))
                   + greatest(start, 1) - 1 END $$;
CREATE FUNCTION tsql_isnumeric(s text) RETURNS integer LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN (s COLLATE "C") ~ '^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)? *$' THEN 1 ELSE 0 END $$;

-- One character of a pattern as a regular expression: by its code point, so that no character
-- of the pattern is read as regular-expression syntax.
CREATE FUNCTION tsql_regex_char(c text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT '\U' || lpad(to_hex(ascii(c)), 8, '0') $$;
-- T-SQL's LIKE pattern as a regular expression: % and _ wildcards, [abc], [a-z] and [^abc]
-- classes (a ']' right after '[' or '[^' belongs to the class; a '[' that closes no class is a
-- character), an optional escape character; every other character literal. The text's trailing
-- blanks need not be matched, the pattern's own blanks count.
CREATE FUNCTION tsql_like_regex(pattern text, esc text DEFAULT NULL) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  p text COLLATE "C" := pattern;
  e text COLLATE "C" := esc;
  r text COLLATE "C" := '^';
  n integer := length(pattern);
  i integer := 1;
  c text COLLATE "C";
  first integer;
  stop integer;
  k integer;
  cls text COLLATE "C";
  negated boolean;
BEGIN
  IF p IS NULL THEN RETURN NULL; END IF;
  IF e IS NOT NULL AND length(e) <> 1 THEN
    RAISE EXCEPTION USING ERRCODE = '22019', MESSAGE = 'ESCAPE expression must be a single character';
  END IF;
  WHILE i <= n LOOP
    c := substr(p, i, 1);
    IF e IS NOT NULL AND c = e AND i < n THEN
      i := i + 1;
      r := r || tsql_regex_char(substr(p, i, 1));
    ELSIF c = '%' THEN
      r := r || '.*';
    ELSIF c = '_' THEN
      r := r || '.';
    ELSIF c = '[' AND i + 2 <= n AND strpos(substr(p, i + 2), ']') > 0 THEN
      negated := substr(p, i + 1, 1) = '^';
      first := i + 1 + CASE WHEN negated THEN 1 ELSE 0 END;
      stop := strpos(substr(p, first + 1), ']');
      IF stop = 0 THEN
        r := r || tsql_regex_char(c);
      ELSE
        stop := first + stop;
        cls := '';
        k := first;
        WHILE k < stop LOOP
          IF k + 2 < stop AND substr(p, k + 1, 1) = '-' THEN
            IF ascii(substr(p, k, 1)) <= ascii(substr(p, k + 2, 1)) THEN
              cls := cls || tsql_regex_char(substr(p, k, 1)) || '-' || tsql_regex_char(substr(p, k + 2, 1));
            END IF;
            k := k + 3;
          ELSE
            cls := cls || tsql_regex_char(substr(p, k, 1));
            k := k + 1;
          END IF;
        END LOOP;
        IF cls = '' THEN
          r := r || CASE WHEN negated THEN '.' ELSE '(?!.).' END;  -- a class of no characters
        ELSE
          r := r || '[' || CASE WHEN negated THEN '^' ELSE '' END || cls || ']';
        END IF;
        i := stop;
      END IF;
    ELSE
      r := r || tsql_regex_char(c);
    END IF;
    i := i + 1;
  END LOOP;
  RETURN r || ' *$';
END $$;

-- Functions that search inside a text, which PostgreSQL refuses under a collation that ignores
-- letter case: they search under a deterministic one.
CREATE FUNCTION tsql_replace(s text, find text, repl text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT replace(s COLLATE "C", find COLLATE "C", repl COLLATE "C") $$;
-- T-SQL's STRING_SPLIT on lists of ids: one row per number; a part that is no number fails.
CREATE FUNCTION tsql_string_split(s text, sep text) RETURNS TABLE (value bigint) LANGUAGE sql IMMUTABLE AS $$
  SELECT tsql_int(btrim(v)) FROM unnest(string_to_array(s COLLATE "C", sep COLLATE "C")) AS v WHERE btrim(v) <> '' $$;
-- UPPER and LOWER letter by letter, as T-SQL maps them: a letter whose other case is several
-- letters ('ß') stays as it is, and a final sigma is no different from any other.
CREATE FUNCTION tsql_upper(s text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  t text COLLATE "C" := s;
  r text COLLATE "C" := '';
  u text COLLATE "C";
  i integer;
BEGIN
  IF t IS NULL THEN RETURN NULL; END IF;
  u := upper(t COLLATE "und-x-icu");
  IF length(u) = length(t) THEN RETURN u; END IF;
  FOR i IN 1 .. length(t) LOOP
    u := upper(substr(t, i, 1) COLLATE "und-x-icu");
    r := r || CASE WHEN length(u) = 1 THEN u ELSE substr(t, i, 1) END;
  END LOOP;
  RETURN r;
END $$;
CREATE FUNCTION tsql_lower(s text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  t text COLLATE "C" := s;
  r text COLLATE "C" := '';
  u text COLLATE "C";
  i integer;
BEGIN
  IF t IS NULL THEN RETURN NULL; END IF;
  u := lower(t COLLATE "und-x-icu");
  IF length(u) = length(t) AND strpos(t, 'Σ') = 0 THEN RETURN u; END IF;
  FOR i IN 1 .. length(t) LOOP
    u := lower(substr(t, i, 1) COLLATE "und-x-icu");
    r := r || CASE WHEN length(u) = 1 THEN u ELSE substr(t, i, 1) END;
  END LOOP;
  RETURN r;
END $$;

-- Refusals the schema's triggers raise: the text is the refusal the client reads.
CREATE FUNCTION tsql_refuse() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  RAISE EXCEPTION USING ERRCODE = '23503', MESSAGE = TG_ARGV[0];
END $$;

-- The type of a table's column, to compare a key with the column's own values (through its
-- index) rather than their texts.
CREATE FUNCTION tsql_column_type(tab text, col text) RETURNS text LANGUAGE sql STABLE AS $$
  SELECT format_type(a.atttypid, a.atttypmod) FROM pg_attribute a
  WHERE a.attrelid = quote_ident(tab)::regclass AND a.attname = col $$;

-- Soft references: NULL and -1 pass, any other value must name a row of the referenced table.
-- Arguments: the column, the referenced table, its column, the reference's name.
CREATE FUNCTION tsql_soft_reference() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  v text := to_jsonb(NEW) ->> TG_ARGV[0];
  found boolean;
BEGIN
  IF TG_OP = 'UPDATE' AND v IS NOT DISTINCT FROM (to_jsonb(OLD) ->> TG_ARGV[0]) THEN RETURN NEW; END IF;
  IF v IS NULL OR v = '-1' THEN RETURN NEW; END IF;
  EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I WHERE %I = $1::%s)', TG_ARGV[1], TG_ARGV[2],
    tsql_column_type(TG_ARGV[1], TG_ARGV[2])) INTO found USING v;
  IF NOT found THEN
    RAISE EXCEPTION USING ERRCODE = '23503',
      MESSAGE = 'The ' || TG_OP || ' statement conflicted with the FOREIGN KEY constraint "' || TG_ARGV[3] || '".';
  END IF;
  RETURN NEW;
END $$;
-- A referenced row still in use cannot be deleted or given another key.
-- Arguments: the referenced column, the referring table, its column, the reference's name.
CREATE FUNCTION tsql_soft_referenced() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  v text := to_jsonb(OLD) ->> TG_ARGV[0];
  used boolean;
BEGIN
  IF TG_OP = 'UPDATE' AND v IS NOT DISTINCT FROM (to_jsonb(NEW) ->> TG_ARGV[0]) THEN RETURN NEW; END IF;
  IF TG_OP = 'DELETE' AND v = '-1' THEN RETURN OLD; END IF;
  EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I WHERE %I = $1::%s)', TG_ARGV[1], TG_ARGV[2],
    tsql_column_type(TG_ARGV[1], TG_ARGV[2])) INTO used USING v;
  IF used THEN
    RAISE EXCEPTION USING ERRCODE = '23503',
      MESSAGE = 'The ' || TG_OP || ' statement conflicted with the REFERENCE constraint "' || TG_ARGV[3] || '".';
  END IF;
  IF TG_OP = 'DELETE' THEN RETURN OLD; END IF;
  RETURN NEW;
END $$;

-- A text column's own text, its trailing blanks kept (as concatenation and LIKE read it), NULL
-- for NULL. Written with immutable functions only, so that the planner puts the expression in
-- its place instead of calling a function for every row.
CREATE FUNCTION tsql_text(s bpchar) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT textin(bpcharout(s)) $$;

-- A text compared with a number: a text that is no number matches nothing.
CREATE FUNCTION tsql_text_eq_number(a bpchar, b integer) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN (a::text COLLATE "C") ~ '^\s*[+-]?[0-9]+\s*$' THEN btrim(a::text)::bigint = b ELSE false END $$;
CREATE FUNCTION tsql_number_eq_text(a integer, b bpchar) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$ SELECT tsql_text_eq_number(b, a) $$;
CREATE FUNCTION tsql_text_ne_number(a bpchar, b integer) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$ SELECT NOT tsql_text_eq_number(a, b) $$;
CREATE FUNCTION tsql_number_ne_text(a integer, b bpchar) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$ SELECT NOT tsql_text_eq_number(b, a) $$;
CREATE OPERATOR = (LEFTARG = bpchar, RIGHTARG = integer, FUNCTION = tsql_text_eq_number);
CREATE OPERATOR = (LEFTARG = integer, RIGHTARG = bpchar, FUNCTION = tsql_number_eq_text);
CREATE OPERATOR <> (LEFTARG = bpchar, RIGHTARG = integer, FUNCTION = tsql_text_ne_number);
CREATE OPERATOR <> (LEFTARG = integer, RIGHTARG = bpchar, FUNCTION = tsql_number_ne_text);
