-- Demo stock levels: two more item types monitor their stock beside the demo's sofas, washing
-- machines and fridge freezers (all three low), so that the Stock Levels tab shows every colour:
-- the office chairs at their target (green) and the boxes of crockery between their low-stock
-- trigger and their target (the list's own colour, needing a reorder).
UPDATE [weights] SET [MonitorStockLevel] = 1, [LowStockTrigger] = 0, [StockTarget] = 1 WHERE [WeightId] = 10;
UPDATE [weights] SET [MonitorStockLevel] = 1, [LowStockTrigger] = 1, [StockTarget] = 5 WHERE [WeightId] = 8;
